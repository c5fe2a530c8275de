#pragma once
// The widths of a zoom video's frames: from the first frame's width to the
// target's, the logarithm of the width following the zoom's pace (a
// constant rate, or one that rises from rest and falls back to it), and
// the frame count that a speed in doublings a second gives. Qt-free.

#include <cmath>
#include <cstdint>

// How the rate of zooming starts and ends: at once (None), or rising from
// rest over the first part of the film (In), falling to rest over the last
// (Out), or both.
enum class TZoomEase : int32_t { None = 0, In = 1, Out = 2, Both = 3 };

// The part of the film over which an eased rate rises (or falls): a fifth.
inline constexpr long double kEaseSpan = 0.2L;

// How far along the zoom (0 to 1, in the logarithm of the width) the film
// is at time t (0 to 1). The rate is 1 - cos over each eased span, constant
// between: it leaves rest and comes back to it smoothly, its largest value
// 1 / (1 - span / 2) (or / (1 - span) with both) of the mean.
inline long double ZoomProgress(TZoomEase ease, long double t)
{
    if (!(t > 0.0L)) return 0.0L;
    if (!(t < 1.0L)) return 1.0L;
    const bool in = ease == TZoomEase::In || ease == TZoomEase::Both;
    const bool out = ease == TZoomEase::Out || ease == TZoomEase::Both;
    const long double a = kEaseSpan, pi = 3.141592653589793238462643383279502884L;
    // The rate's integral from 0 to t, before the scaling to 1.
    auto rising = [&](long double u) { return u / 2 - a / (2 * pi) * std::sin(pi * u / a); };
    const long double total = 1.0L - (in ? a / 2 : 0.0L) - (out ? a / 2 : 0.0L);
    long double done;
    if (in && t < a) {
        done = rising(t);
    } else if (out && t > 1.0L - a) {
        done = total - rising(1.0L - t);
    } else {
        done = t - (in ? a / 2 : 0.0L);
    }
    return done / total;
}

// Frame k of n (n >= 2): exp(ln w0 + p (ln w - ln w0)) with p the progress
// at k / (n - 1); the first and the last are w0 and w exactly.
inline long double ZoomFrameWidth(long double w0, long double w, int32_t n, int32_t k, TZoomEase ease = TZoomEase::None)
{
    if (k <= 0) return w0;
    if (k >= n - 1) return w;
    const long double t = static_cast<long double>(k) / static_cast<long double>(n - 1);
    const long double lw0 = std::log(w0);
    return std::exp(lw0 + ZoomProgress(ease, t) * (std::log(w) - lw0));
}

// The doublings of magnification from w0 down to w.
inline long double ZoomDoublings(long double w0, long double w) { return std::log2(w0) - std::log2(w); }

// The frames of a zoom over `doublings` at `speed` doublings a second on
// average and `fps` frames a second: doublings / speed seconds, at least 2.
inline int64_t ZoomFramesForSpeed(long double doublings, long double speed, int32_t fps)
{
    const long double frames = std::round(doublings / speed * static_cast<long double>(fps));
    if (!(frames >= 2.0L)) return 2;
    if (frames > 1e9L) return 1000000000;
    return static_cast<int64_t>(frames);
}
