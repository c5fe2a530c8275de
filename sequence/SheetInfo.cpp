#include "sequence/SheetInfo.h"

#include <charconv>

namespace {
constexpr std::string_view kHeader = "Spirelle sheet 1\n";

// "key a b ...\n" at the front of text, its count numbers within [lo, hi];
// text moves past it.
bool TakeLine(std::string_view& text, std::string_view key, int64_t* values, int count, int64_t lo, int64_t hi,
              std::string& error)
{
    const std::string quoted = "'" + std::string(key) + "'";
    const size_t eol = text.find('\n');
    if (text.empty()) return error = quoted + " の行がありません", false;
    if (eol == std::string_view::npos) return error = quoted + " の行が改行で終わっていません", false;
    std::string_view line = text.substr(0, eol);
    if (line.substr(0, key.size() + 1) != std::string(key) + " ") return error = quoted + " の行がありません", false;
    line.remove_prefix(key.size() + 1);
    for (int i = 0; i < count; ++i) {
        const size_t space = line.find(' ');
        const bool last = i == count - 1;
        if (last != (space == std::string_view::npos))
            return error = quoted + " の値は " + std::to_string(count) + " 個のはずです", false;
        const std::string_view field = line.substr(0, space);
        const char* end = field.data() + field.size();
        const auto result = std::from_chars(field.data(), end, values[i]);
        if (field.empty() || result.ec != std::errc() || result.ptr != end)
            return error = quoted + " の値 '" + std::string(field) + "' は整数ではありません", false;
        if (values[i] < lo || values[i] > hi)
            return error = quoted + " の値 " + std::to_string(values[i]) + " は " + std::to_string(lo) + " から " +
                           std::to_string(hi) + " の範囲にありません",
                   false;
        if (!last) line.remove_prefix(space + 1);
    }
    text.remove_prefix(eol + 1);
    return true;
}
}  // namespace

std::string WriteSheetInfo(const TSheetInfo& info)
{
    return std::string(kHeader) + "frame " + std::to_string(info.FrameWidth) + ' ' + std::to_string(info.FrameHeight) +
           "\ncount " + std::to_string(info.Count) + '\n';
}

bool ParseSheetInfo(std::string_view text, TSheetInfo& info, std::string& error)
{
    if (text.substr(0, kHeader.size()) != kHeader) {
        error = "連続拡大の画像の形式が違います（先頭は 'Spirelle sheet 1' のはずです）";
        return false;
    }
    text.remove_prefix(kHeader.size());
    int64_t frame[2], count[1];
    if (!TakeLine(text, "frame", frame, 2, 1, 4096, error) || !TakeLine(text, "count", count, 1, 1, 10000, error))
        return false;
    if (!text.empty()) {
        error = "連続拡大の画像の説明の終わりに余分な行があります";
        return false;
    }
    info = TSheetInfo{int32_t(frame[0]), int32_t(frame[1]), int32_t(count[0])};
    return true;
}
