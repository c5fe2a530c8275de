#pragma once
// Geometry of a zoom sequence: the sheet layout and each frame's square.
// Qt-free.

#include <cmath>
#include <cstdint>

#include "core/Selection.h"
#include "core/View.h"

// Frames a sheet holds at most: beyond this a sequence would run for days.
inline constexpr int32_t kMaxSheetFrames = 10000;

struct TSheetLayout {
    int32_t Columns;
    int32_t Rows;
};

// C = integer part of sqrt(N) columns, R = N / C rounded up.
inline TSheetLayout SheetLayout(int32_t n)
{
    int32_t c = static_cast<int32_t>(std::sqrt(static_cast<long double>(n)));
    while (int64_t(c + 1) * (c + 1) <= n) ++c;  // guard the root against rounding
    while (c > 1 && int64_t(c) * c > n) --c;
    if (c < 1) c = 1;
    return TSheetLayout{c, (n + c - 1) / c};
}

struct TFrameSquare {
    long double X;
    long double Y;
    long double Size;
    long double Angle;
};

// True when the law below is defined: N >= 2, S > 0 and S != W/2.
inline bool SequencePossible(int32_t w, long double s, int32_t n)
{
    return n >= 2 && s > 0.0L && std::isfinite(s) && static_cast<long double>(w) * 0.5L != s;
}

// Frame k of N closing in from the square of size W/2 around the image
// centre to the selection (X, Y, S, A), by a constant factor per frame.
inline TFrameSquare FrameSquare(int32_t w, int32_t h, long double x, long double y, long double s, long double a,
                                int32_t n, int32_t k)
{
    const long double W = w;
    const long double H = h;
    const long double r = std::pow(10.0L, std::log10((W * 0.5L) / s) / static_cast<long double>(n - 1));
    long double g = std::pow(r, static_cast<long double>(n - 1 - k)) * s;
    const long double t = (g - s) / (W * 0.5L - s);
    const long double fx = W * 0.5L - (W * 0.5L - x) * (1.0L - t);
    const long double fy = H * 0.5L - (H * 0.5L - y) * (1.0L - t);
    if (g == 0.0L) g = 1E-16L;
    const long double fa = (static_cast<long double>(k) * a) / static_cast<long double>(n - 1);
    return TFrameSquare{fx, fy, g, fa};
}

// The view a selection square of a w x h image of `view` stands for, as the
// zoom button opens it: its corners mapped into the plane.
inline TView SelectionView(const TView& view, int32_t w, int32_t h, const TSelection& s)
{
    const TPointL bl = SelBottomLeft(s);
    const TPointL br = SelBottomRight(s);
    const TPointL tl = SelTopLeft(s);
    return TView{PixelToPlaneOf(view, w, h, bl.X, bl.Y), PixelToPlaneOf(view, w, h, br.X, br.Y),
                 PixelToPlaneOf(view, w, h, tl.X, tl.Y)};
}

// Frame k of N's view in a sequence from a w x h image of `view` with the
// selection `s`: every frame derived from the source's view directly.
inline TView FrameView(const TView& view, int32_t w, int32_t h, const TSelection& s, int32_t n, int32_t k)
{
    const TFrameSquare f = FrameSquare(w, h, s.X, s.Y, s.Size, s.Angle, n, k);
    return SelectionView(view, w, h, TSelection{f.X, f.Y, f.Size, f.Angle});
}
