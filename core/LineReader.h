#pragma once
// Reads the small line-based texts that PNGs carry (a window's view, a
// sheet's description): lines "key field field ...\n" in a fixed order,
// fields separated by one space. Each read checks what it reads and keeps
// the first complaint, in the program's language (UTF-8). Qt-free, header
// only.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Translate.h"

class TLineReader {
public:
    explicit TLineReader(std::string_view text) : FText(text) {}

    static std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

    static constexpr size_t kAnyCount = static_cast<size_t>(-1);

    // The fields after the key of the next line, which must be `key`, with
    // exactly `count` of them (any number for kAnyCount).
    bool Line(const char* key, size_t count, std::vector<std::string_view>& fields)
    {
        if (FPos >= FText.size()) return Fail(Args(TrText("LineReader", "%1 の行がありません"), Quote(key)));
        const size_t eol = FText.find('\n', FPos);
        if (eol == std::string_view::npos)
            return Fail(Args(TrText("LineReader", "%1 の行が改行で終わっていません"), Quote(key)));
        fields = Split(FText.substr(FPos, eol - FPos));
        if (fields[0] != key)
            return Fail(
                Args(TrText("LineReader", "%1 の行がありません（%2 があります）"), Quote(key), Quote(fields[0])));
        fields.erase(fields.begin());
        if (count != kAnyCount && fields.size() != count)
            return Fail(Args(TrText("LineReader", "%1 の値は %2 個のはずですが %3 個あります"), Quote(key), count,
                             fields.size()));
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
            return Fail(Args(TrText("LineReader", "%1 の値 %2 は整数ではありません"), Quote(key), Quote(field)));
        if (value < lo || value > hi)
            return Fail(
                Args(TrText("LineReader", "%1 の値 %2 は %3 から %4 の範囲にありません"), Quote(key), value, lo, hi));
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
    bool AtEnd(const std::string& complaint)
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
