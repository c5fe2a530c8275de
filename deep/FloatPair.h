#pragma once
// Numbers of twice a float type's bits as the unevaluated sum of two of
// its values (Hi and Lo, |Lo| at most half a unit in the last place of Hi):
// pairs of doubles (106 bits, SSE2) or of 80-bit values (128 bits, the
// 80-bit exponent range). Each operation is a fixed sequence of operations
// rounded to nearest, never contracted, so the same on every machine. For
// the few deep pixels whose 80-bit difference lost too many bits. Qt-free.

#include <limits>

#include "core/ComplexType.h"

template <class T>
struct TFloatPair {
    T Hi = 0;
    T Lo = 0;
};

namespace float_pair_detail {
// 2^ceil(digits / 2) + 1: splits a mantissa into two halves.
template <class T>
constexpr T Splitter()
{
    if constexpr (std::numeric_limits<T>::digits == 64) return 4294967297.0L;
    else return 134217729.0;
}
// a + b exactly, as the rounded sum and its error.
template <class T>
inline TFloatPair<T> TwoSum(T a, T b)
{
    const T s = a + b;
    const T v = s - a;
    return TFloatPair<T>{s, (a - (s - v)) + (b - v)};
}
// The same where |a| >= |b|.
template <class T>
inline TFloatPair<T> FastTwoSum(T a, T b)
{
    const T s = a + b;
    return TFloatPair<T>{s, b - (s - a)};
}
// a * b exactly: Dekker's product.
template <class T>
inline TFloatPair<T> TwoProduct(T a, T b)
{
    constexpr T kSplit = Splitter<T>();
    const T p = a * b;
    const T ta = kSplit * a, tb = kSplit * b;
    const T ah = ta - (ta - a), al = a - ah;
    const T bh = tb - (tb - b), bl = b - bh;
    return TFloatPair<T>{p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
}  // namespace float_pair_detail

template <class T>
inline TFloatPair<T> PAdd(TFloatPair<T> a, TFloatPair<T> b)
{
    const TFloatPair<T> s = float_pair_detail::TwoSum(a.Hi, b.Hi);
    return float_pair_detail::FastTwoSum(s.Hi, s.Lo + (a.Lo + b.Lo));
}
template <class T>
inline TFloatPair<T> PNeg(TFloatPair<T> a)
{
    return TFloatPair<T>{-a.Hi, -a.Lo};
}
template <class T>
inline TFloatPair<T> PMul(TFloatPair<T> a, TFloatPair<T> b)
{
    const TFloatPair<T> p = float_pair_detail::TwoProduct(a.Hi, b.Hi);
    return float_pair_detail::FastTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}
// An 80-bit value and what it leaves out (Lo), as a pair of T.
template <class T>
inline TFloatPair<T> PFrom(long double hi, long double lo = 0.0L)
{
    const T h = static_cast<T>(hi);
    return TFloatPair<T>{h, static_cast<T>((hi - static_cast<long double>(h)) + lo)};
}
template <class T>
inline long double PValue(TFloatPair<T> a)
{
    return static_cast<long double>(a.Hi) + static_cast<long double>(a.Lo);
}

template <class T>
struct TComplexPair {
    TFloatPair<T> Re;
    TFloatPair<T> Im;
};

template <class T>
inline TComplexPair<T> ToPair(TComplex high, TComplex low = TComplex{0.0L, 0.0L})
{
    return TComplexPair<T>{PFrom<T>(high.Re, low.Re), PFrom<T>(high.Im, low.Im)};
}
template <class T>
inline TComplex Rounded(const TComplexPair<T>& a)
{
    return TComplex{PValue(a.Re), PValue(a.Im)};
}
template <class T>
inline TComplexPair<T> CAdd(const TComplexPair<T>& a, const TComplexPair<T>& b)
{
    return TComplexPair<T>{PAdd(a.Re, b.Re), PAdd(a.Im, b.Im)};
}
template <class T>
inline TComplexPair<T> CMul(const TComplexPair<T>& a, const TComplexPair<T>& b)
{
    return TComplexPair<T>{PAdd(PMul(a.Re, b.Re), PNeg(PMul(a.Im, b.Im))), PAdd(PMul(a.Re, b.Im), PMul(a.Im, b.Re))};
}
// |a|^2 to the pair's bits.
template <class T>
inline TFloatPair<T> CNorm(const TComplexPair<T>& a)
{
    return PAdd(PMul(a.Re, a.Re), PMul(a.Im, a.Im));
}
