#pragma once
// Decimal numbers as people type them: [+-]digits[.digits][e[+-]digits]
// or [+-].digits[e…], nothing else (no spaces, no hexadecimal, no inf or
// nan). Qt-free, header only.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

inline bool IsDecimalText(std::string_view s)
{
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const bool whole = digits();
    bool fraction = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (!whole && !fraction) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

// A finite decimal number ("-0.75", "1e-3", ".5"), read to the nearest
// extended value; nothing else (no hexadecimal, no inf or nan, no spaces).
inline bool ParseDecimal(std::string_view text, long double& value)
{
    if (!IsDecimalText(text)) return false;
    // The C library reads this type and looks for a NUL past what it was given.
    const std::string copy(text[0] == '+' ? text.substr(1) : text);
    long double v = 0.0L;
    const auto r = std::from_chars(copy.data(), copy.data() + copy.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != copy.data() + copy.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// The shortest decimal text that ParseDecimal reads back as `value`.
inline std::string ShortestDecimal(long double value)
{
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string("?");
}
