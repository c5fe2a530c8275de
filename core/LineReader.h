#pragma once
// Reads the small line-based texts that PNGs carry (a window's view, a
// sheet's description): lines "key field field ...\n" in a fixed order,
// fields separated by one space. Each read checks what it reads and keeps
// the first complaint, in Japanese (UTF-8). Qt-free, header only.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLineReader {
public:
    explicit TLineReader(std::string_view text) : FText(text) {}

    static std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

    static constexpr size_t kAnyCount = static_cast<size_t>(-1);

    // The fields after the key of the next line, which must be `key`, with
    // exactly `count` of them (any number for kAnyCount).
    bool Line(const char* key, size_t count, std::vector<std::string_view>& fields)
    {
        if (FPos >= FText.size()) return Fail(Quote(key) + " の行がありません");
        const size_t eol = FText.find('\n', FPos);
        if (eol == std::string_view::npos) return Fail(Quote(key) + " の行が改行で終わっていません");
        fields = Split(FText.substr(FPos, eol - FPos));
        if (fields[0] != key) return Fail(Quote(key) + " の行がありません（" + Quote(fields[0]) + " があります）");
        fields.erase(fields.begin());
        if (count != kAnyCount && fields.size() != count)
            return Fail(Quote(key) + " の値は " + std::to_string(count) + " 個のはずですが " +
                        std::to_string(fields.size()) + " 個あります");
        FPos = eol + 1;
        return true;
    }

    // Whether the next line's key is `key`; nothing is read.
    bool NextIs(std::string_view key) const
    {
        if (FPos >= FText.size()) return false;
        const std::string_view rest = FText.substr(FPos);
        return rest.substr(0, rest.find_first_of(" \n")) == key;
    }

    // A decimal integer within [lo, hi].
    bool Int(const char* key, std::string_view field, int64_t lo, int64_t hi, int64_t& value)
    {
        const char* end = field.data() + field.size();
        const auto result = std::from_chars(field.data(), end, value);
        if (field.empty() || result.ec != std::errc() || result.ptr != end)
            return Fail(Quote(key) + " の値 " + Quote(field) + " は整数ではありません");
        if (value < lo || value > hi)
            return Fail(Quote(key) + " の値 " + std::to_string(value) + " は " + std::to_string(lo) + " から " +
                        std::to_string(hi) + " の範囲にありません");
        return true;
    }

    // A line of `count` integers within [lo, hi].
    bool Ints(const char* key, size_t count, int64_t lo, int64_t hi, int64_t* values)
    {
        std::vector<std::string_view> fields;
        if (!Line(key, count, fields)) return false;
        for (size_t i = 0; i < count; ++i)
            if (!Int(key, fields[i], lo, hi, values[i])) return false;
        return true;
    }

    // Nothing may follow the last line; `complaint` says so otherwise.
    bool AtEnd(const char* complaint)
    {
        if (FPos != FText.size()) return Fail(complaint);
        return true;
    }

    bool Fail(std::string message)
    {
        FError = std::move(message);
        return false;
    }
    const std::string& Error() const { return FError; }

private:
    static std::vector<std::string_view> Split(std::string_view line)
    {
        std::vector<std::string_view> fields;
        size_t start = 0;
        for (;;) {
            const size_t space = line.find(' ', start);
            fields.push_back(
                line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
            if (space == std::string_view::npos) return fields;
            start = space + 1;
        }
    }

    std::string_view FText;
    size_t FPos = 0;
    std::string FError;
};
