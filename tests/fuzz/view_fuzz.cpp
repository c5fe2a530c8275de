// libFuzzer target for the texts of saved PNGs, a window's view and a frame
// sheet's description: any bytes give a value or a message, and an accepted
// value written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "image/SavedView.h"
#include "sequence/SheetInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    TSheetInfo info;
    if (ParseSheetInfo(text, info, error)) {
        TSheetInfo back;
        if (!ParseSheetInfo(WriteSheetInfo(info), back, error) || WriteSheetInfo(back) != WriteSheetInfo(info))
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    TSavedView view;
    if (!ParseSavedView(text, view, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string again = WriteSavedView(view);
    TSavedView back;
    if (!ParseSavedView(again, back, error) || WriteSavedView(back) != again) std::abort();
    return 0;
}
