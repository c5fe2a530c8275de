#pragma once
// The texts people read (messages, usage, progress) pass through TrText, so
// that the language chosen at start-up reaches the Qt-free units too. With
// no translator installed a text stays as written: Japanese, the program's
// own language. Args fills "%1".."%9" so that a translation may put the
// values where its grammar wants them. Qt-free, header only.

#include <array>
#include <atomic>
#include <concepts>
#include <string>
#include <string_view>

using TTextTranslator = std::string (*)(const char* context, const char* text);

// Set at start-up, before any worker thread runs (tests switch it between
// runs); read by every thread that words a message.
inline std::atomic<TTextTranslator> gTextTranslator{nullptr};

inline std::string TrText(const char* context, const char* text)
{
    const TTextTranslator translate = gTextTranslator.load(std::memory_order_acquire);
    return translate ? translate(context, text) : std::string(text);
}

namespace TranslateDetail {
inline std::string AsText(std::string_view s) { return std::string(s); }
inline std::string AsText(const char* s) { return s; }
inline std::string AsText(const std::string& s) { return s; }
template <std::integral T>
std::string AsText(T v)
{
    return std::to_string(v);
}
}  // namespace TranslateDetail

// "%n" (n = 1..9) replaced by the n-th argument in one pass, so that an
// argument's own "%2" stays as it is; any other '%' stays too.
template <class... T>
std::string Args(std::string_view format, const T&... args)
{
    static_assert(sizeof...(T) <= 9);
    const std::array<std::string, sizeof...(T)> values{TranslateDetail::AsText(args)...};
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(format[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
