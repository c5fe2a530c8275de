// libFuzzer target for the view text of saved PNGs: any bytes give a view or
// a message, and an accepted view written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fractal/SavedView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSavedView view;
    std::string error;
    if (!ParseSavedView(text, view, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string again = WriteSavedView(view);
    TSavedView back;
    if (!ParseSavedView(again, back, error) || WriteSavedView(back) != again) std::abort();
    return 0;
}
