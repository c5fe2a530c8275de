#pragma once
// Colour channel curves and the mapping of escape values to colours.
// Colours are 0x00BBGGRR (red in the low byte).

#include <cmath>
#include <cstdint>
#include <numbers>

using TColor = uint32_t;

struct TColorChannel {
    TColor Mask;
    int32_t Shape;
    bool Reverse;
    int32_t Lower;
    int32_t Upper;
    int32_t Freq;

    friend bool operator==(const TColorChannel&, const TColorChannel&) = default;
};

inline long double ShapeValue(int32_t shape, long double x)
{
    constexpr long double pi = std::numbers::pi_v<long double>;
    constexpr long double twoPi = 2.0L * std::numbers::pi_v<long double>;
    switch (shape) {
    case 1: return x;
    case 2: return 1.0L;
    case 3: return x < 0.5L ? 2.0L * x : 2.0L - 2.0L * x;
    case 4: return std::sin(pi * x);
    case 5: return 0.5L * std::sin(twoPi * x) + 0.5L;
    case 6: return x < 0.5L ? 0.0L : 1.0L;
    default: return 0.0L;
    }
}

// trunc toward zero into 32 bits, saturating where the value leaves the range
// (only reachable with absurd typed bounds) so that painting never fails.
inline int32_t TruncSaturate(long double v)
{
    if (std::isnan(v)) return 0;
    const long double t = std::trunc(v);
    if (t >= 2147483647.0L) return INT32_MAX;
    if (t <= -2147483648.0L) return INT32_MIN;
    return static_cast<int32_t>(t);
}

inline TColor ChannelValue(const TColorChannel& ch, long double level)
{
    const long double y = (static_cast<long double>(ch.Freq) * level) * 0.5L;
    const long double x = y - std::trunc(y);
    long double v = ShapeValue(ch.Shape, x);
    if (ch.Reverse) v = 1.0L - v;
    // The difference is formed in 32-bit arithmetic, wrapping like the original.
    const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(ch.Upper) - static_cast<uint32_t>(ch.Lower));
    const long double a = (static_cast<long double>(diff) * v) * 0.01L;
    const long double b = static_cast<long double>(ch.Lower) * 0.01L;
    const long double w = a + b;
    const int32_t t = TruncSaturate(w * 255.0L);
    const uint32_t byte = static_cast<uint32_t>(t) & 0xFFu;
    return (byte | (byte << 8) | (byte << 16)) & ch.Mask;
}

// Level of an escape value: log2(value/16 + 1) / 11, clamped at 1.
inline long double ValueLevel(long double value)
{
    long double level = std::log2(value * 0.0625L + 1.0L) * (1.0L / 11.0L);
    if (level > 1.0L) level = 1.0L;
    return level;
}

struct TChannels {
    TColorChannel Red;
    TColorChannel Green;
    TColorChannel Blue;
};

inline TColor ValueToColorOf(const TChannels& ch, long double value)
{
    const long double level = ValueLevel(value);
    return ChannelValue(ch.Red, level) | ChannelValue(ch.Green, level) | ChannelValue(ch.Blue, level);
}

inline constexpr TColorChannel kDefaultRed{0x0000FF, 4, false, 0, 100, 11};
inline constexpr TColorChannel kDefaultGreen{0x00FF00, 3, false, 0, 100, 9};
inline constexpr TColorChannel kDefaultBlue{0xFF0000, 3, false, 0, 100, 3};
