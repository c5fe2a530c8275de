#pragma once
// Where a view is, as text a user can read and type back: its magnification
// against its kind's home view and its centre with as many decimals as tell
// neighbouring pixels apart. Qt-free.

#include <cstdint>
#include <string>

#include "deep/DeepView.h"

// How many times narrower than `homeWidth` a view of `width` is.
long double Magnification(long double homeWidth, long double width);

// "1", "2.5", "125", "8192" below ten thousand; then a power of ten with
// one decimal ("10^4.3", "10^4899.7").
std::string MagnificationText(long double magnification);

// The fewest decimal places whose last digit is finer than `spacing`, so
// that points `spacing` apart never print alike.
int DecimalsApart(long double spacing);

// `value` with `decimals` places, rounded to nearest; no "-0".
std::string FixedText(long double value, int decimals);
std::string FixedText(const TMpfr& value, int decimals);

// "re+imi" or "re-imi".
std::string ComplexText(const std::string& re, const std::string& im);

// A point's text for a narrow panel: parts with more than 24 decimals keep
// their first 12 and last 6 decimals around "…" (the last ones tell views
// of one depth apart) and the count of decimals follows
// ("0.123456789012…345678+1.000000000000…000000i（小数 301 桁）"); shorter
// texts come back unchanged.
std::string ShortPointText(const std::string& point);

// The point of pixel position (x, y) of a w x h image, with the decimals
// that tell its pixels apart. For a deep view the point is its centre plus
// the offset, summed in MPFR, so every digit printed is the view's own.
std::string PointText(const TView& view, int32_t w, int32_t h, long double x, long double y);
std::string PointText(const TDeepView& view, int32_t w, int32_t h, long double x, long double y);
