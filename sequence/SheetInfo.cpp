/*
 * Turns a sheet's frame size and count into a short text and back. Both directions share one
 * header constant, so the first line written is the one the parser expects.
 */
#include "sequence/SheetInfo.h"

#include "core/Translate.h"
#include "core/LineReader.h"

namespace {
constexpr std::string_view kHeader = "Spirelle sheet 1\n";
}  // namespace

std::string WriteSheetInfo(const TSheetInfo& info)
{
    return std::string(kHeader) + "frame " + std::to_string(info.FrameWidth) + ' ' + std::to_string(info.FrameHeight) +
           "\ncount " + std::to_string(info.Count) + '\n';
}

bool ParseSheetInfo(std::string_view text, TSheetInfo& info, std::string& error)
{
    // substr stops at the end of the text, so a short or empty one simply compares unequal.
    if (text.substr(0, kHeader.size()) != kHeader) {
        error = TrText("SheetInfo", "連続拡大の画像の形式が違います（先頭は 'Spirelle sheet 1' のはずです）");
        return false;
    }
    text.remove_prefix(kHeader.size());
    TLineReader r(text);
    int64_t frame[2], count[1];
    if (!r.Ints("frame", 2, 1, 4096, frame) || !r.Ints("count", 1, 1, 10000, count) ||
        !r.AtEnd(TrText("SheetInfo", "連続拡大の画像の説明の終わりに余分な行があります"))) {
        error = r.Error();
        return false;
    }
    // The limits of 4096 and 10000 checked above make these narrowing casts lossless.
    info = TSheetInfo{int32_t(frame[0]), int32_t(frame[1]), int32_t(count[0])};
    return true;
}
