#pragma once
// Extended-precision complex numbers. Every part is an 80-bit x87 value and
// each operation is written in a fixed order, so that results are
// reproducible bit for bit on every thread.

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Spirelle needs the 80-bit x87 extended type for long double");

struct TComplex {
    long double Re;
    long double Im;
};

inline TComplex MakeComplex(long double re, long double im) { return TComplex{re, im}; }

inline TComplex CAdd(TComplex a, TComplex b) { return TComplex{a.Re + b.Re, a.Im + b.Im}; }

inline TComplex CSub(TComplex a, TComplex b) { return TComplex{a.Re - b.Re, a.Im - b.Im}; }

inline TComplex CMul(TComplex a, TComplex b)
{
    const long double re = (a.Re * b.Re) - (a.Im * b.Im);
    const long double im = (a.Re * b.Im) + (a.Im * b.Re);
    return TComplex{re, im};
}

inline long double CNorm(TComplex a)
{
    const long double rr = a.Re * a.Re;
    const long double ii = a.Im * a.Im;
    return rr + ii;
}

inline long double CAbs(TComplex a) { return std::sqrt(CNorm(a)); }
// |a| without squaring: deep views' offsets are far below the square root
// of the smallest 80-bit number, where CNorm underflows to zero.
inline long double CHypot(TComplex a) { return std::hypot(a.Re, a.Im); }
