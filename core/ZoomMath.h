#pragma once
// The widths of a zoom video's frames: from the first frame's width to the
// target's by one constant factor per frame. Qt-free.

#include <cmath>
#include <cstdint>

// Frame k of n (n >= 2): w0 (w/w0)^(k/(n-1)); the first and the last are
// w0 and w exactly.
inline long double ZoomFrameWidth(long double w0, long double w, int32_t n, int32_t k)
{
    if (k <= 0) return w0;
    if (k >= n - 1) return w;
    const long double t = static_cast<long double>(k) / static_cast<long double>(n - 1);
    const long double lw0 = std::log(w0);
    return std::exp(lw0 + t * (std::log(w) - lw0));
}
