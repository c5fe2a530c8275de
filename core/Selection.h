#pragma once
// The selection square: centre, size and angle in pixels (y downward).
// Its corners lie 1.41 x size from the centre. Qt-free.

#include <cmath>

struct TSelection {
    long double X;
    long double Y;
    long double Size;   // negative: no selection
    long double Angle;  // radians, clockwise on screen
};

struct TPointL {
    long double X;
    long double Y;
};

// Nearest extended values of pi/4, 3pi/4, 5pi/4 and 7pi/4.
inline constexpr long double kQuarterPi = 0xc90fdaa22168c235p-64L;
inline constexpr long double kThreeQuarterPi = 0x96cbe3f9990e91a8p-62L;
inline constexpr long double kFiveQuarterPi = 0xfb53d14aa9c2f2c2p-62L;
inline constexpr long double kSevenQuarterPi = 0xafeddf4ddd3ba9eep-61L;

inline TPointL SelectionCorner(const TSelection& s, long double phi)
{
    const long double r = 1.41L * s.Size;
    return TPointL{s.X + r * std::cos(s.Angle + phi), s.Y + r * std::sin(s.Angle + phi)};
}

inline TPointL SelBottomLeft(const TSelection& s) { return SelectionCorner(s, kThreeQuarterPi); }
inline TPointL SelBottomRight(const TSelection& s) { return SelectionCorner(s, kQuarterPi); }
inline TPointL SelTopLeft(const TSelection& s) { return SelectionCorner(s, kFiveQuarterPi); }
inline TPointL SelTopRight(const TSelection& s) { return SelectionCorner(s, kSevenQuarterPi); }

// arcsin(t) as atan2(t, sqrt(1 - t^2)).
inline long double ArcSin(long double t) { return std::atan2(t, std::sqrt(1.0L - t * t)); }

// The angle a drag gives: dy * arcsin(1 / size), mirrored left of the centre.
inline long double DragAngle(long double dx, long double dy, long double size)
{
    if (size == 0.0L) return 0.0L;
    const long double a = ArcSin(1.0L / size);
    if (dx > 0.0L) return dy * a;
    return -dy * a;
}
