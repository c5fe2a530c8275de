#include "deep/ReferenceOrbit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {
struct TLongPair {
    long double High, Low;
};

// A step costs from a fraction of a microsecond to milliseconds, by the
// precision: the clock is read every few steps (every step where one step
// costs far more than reading it), and the stop flag and the progress are
// heard every kProgressInterval of work, whatever the depth.
constexpr int64_t kClockEvery = 16;
constexpr mpfr_prec_t kClockEveryStepFrom = 8192;
constexpr auto kProgressInterval = std::chrono::milliseconds(20);
// How close to 4 a |Z_k|^2 is kept exactly: far wider than any doubt of
// the 80-bit escape test.
constexpr long double kNearTwo = 0x1p-20L;

// (re, im) <- (re, im)^power, with scratch space.
struct TComplexMpfr {
    TMpfr Re, Im;
    explicit TComplexMpfr(mpfr_prec_t p) : Re(p), Im(p) {}
};

// (a + bi)^2 = a^2 - b^2 + 2abi, with a^2 and b^2 given (the escape test
// of the step before squared the same a and b).
void Square(TComplexMpfr& z, const TMpfr& re2, const TMpfr& im2)
{
    mpfr_mul(z.Im.Get(), z.Re.Get(), z.Im.Get(), MPFR_RNDN);
    mpfr_mul_2ui(z.Im.Get(), z.Im.Get(), 1, MPFR_RNDN);
    mpfr_sub(z.Re.Get(), re2.Get(), im2.Get(), MPFR_RNDN);
}

// The 80-bit long double of 1.f * 2^(e - 1), `bits` = 1f (its top bit set),
// when that is a normal number.
bool Pack(uint64_t bits, mpfr_exp_t e, bool negative, long double& x)
{
    const mpfr_exp_t biased = e - 1 + 16383;
    if (biased <= 0 || biased >= 0x7fff) return false;
    const uint16_t top = static_cast<uint16_t>(biased | (negative ? 0x8000 : 0));
    x = 0.0L;
    std::memcpy(&x, &bits, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &top, 2);
    return true;
}

// x rounded to 80 bits (as mpfr_get_ld rounds it, to nearest, ties to even)
// and what that left out, to 64 bits: read from x's first limbs, at a few
// operations' cost where the library's conversions and a subtraction
// would take half a step's.
TLongPair Split(const TMpfr& x)
{
    const mpfr_prec_t p = x.Precision();
    static_assert(sizeof(mp_limb_t) == 8, "64-bit limbs");
    if (p <= 64 || !mpfr_regular_p(x.Get())) return TLongPair{x.ToLongDouble(), 0.0L};
    const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x.Get()));
    const size_t n = size_t((p + 63) / 64);
    const mpfr_exp_t e = mpfr_get_exp(x.Get());
    const bool negative = mpfr_signbit(x.Get()) != 0;
    uint64_t high = limbs[n - 1];
    const uint64_t next = limbs[n - 2];
    bool up = (next >> 63) != 0;
    if (up && next == (uint64_t(1) << 63)) {
        // Half a unit exactly so far: the lower limbs decide, else the tie
        // goes to the even neighbour.
        bool rest = false;
        for (size_t k = 0; k + 2 < n && !rest; ++k) rest = limbs[k] != 0;
        up = rest || (high & 1) != 0;
    }
    mpfr_exp_t he = e;
    if (up && ++high == 0) {
        high = uint64_t(1) << 63;
        ++he;
    }
    TLongPair pair;
    if (!Pack(high, he, negative, pair.High)) return TLongPair{x.ToLongDouble(), 0.0L};
    // What is left below the first 64 bits, then less one unit where the
    // rounding went up (exact: the two lie within a factor of 2).
    long double left = 0.0L;
    if (next != 0) {
        const int shift = __builtin_clzll(next);
        if (!Pack(next << shift, e - 64 - shift, negative, left))
            left = (negative ? -1.0L : 1.0L) * std::ldexp(static_cast<long double>(next), int(e - 128));
    }
    if (up) left -= (negative ? -1.0L : 1.0L) * std::ldexp(1.0L, int(e - 64));
    pair.Low = left;
    return pair;
}

// w <- w * z
void Multiply(TComplexMpfr& w, const TComplexMpfr& z, TMpfr& t1, TMpfr& t2, TMpfr& t3)
{
    mpfr_mul(t1.Get(), w.Re.Get(), z.Re.Get(), MPFR_RNDN);
    mpfr_mul(t2.Get(), w.Im.Get(), z.Im.Get(), MPFR_RNDN);
    mpfr_mul(t3.Get(), w.Re.Get(), z.Im.Get(), MPFR_RNDN);
    mpfr_mul(w.Im.Get(), w.Im.Get(), z.Re.Get(), MPFR_RNDN);
    mpfr_add(w.Im.Get(), w.Im.Get(), t3.Get(), MPFR_RNDN);
    mpfr_sub(w.Re.Get(), t1.Get(), t2.Get(), MPFR_RNDN);
}
}  // namespace

TReferenceOrbit ComputeOrbit(const TOrbitStart& start, const std::atomic<bool>* stop,
                             const std::function<bool(int64_t)>& progress)
{
    const mpfr_prec_t p = start.StartRe.Precision();
    TComplexMpfr z(p), w(p);
    mpfr_set(z.Re.Get(), start.StartRe.Get(), MPFR_RNDN);
    mpfr_set(z.Im.Get(), start.StartIm.Get(), MPFR_RNDN);
    TMpfr t1(p), t2(p), t3(p), norm(p);
    // Re^2 and Im^2 of z: the next square's and the escape test's.
    mpfr_sqr(t1.Get(), z.Re.Get(), MPFR_RNDN);
    mpfr_sqr(t2.Get(), z.Im.Get(), MPFR_RNDN);
    TReferenceOrbit orbit;
    const int64_t length = std::max<int64_t>(start.Steps, 0) + 1;
    const size_t reserve = size_t(start.ReserveAll ? length : std::min<int64_t>(length, int64_t(1) << 20));
    orbit.Z.reserve(reserve);
    orbit.Low.reserve(reserve);
    auto keep = [&] {
        const TLongPair re = Split(z.Re), im = Split(z.Im);
        orbit.Z.push_back(TComplex{re.High, im.High});
        orbit.Low.push_back(TComplex{re.Low, im.Low});
        return orbit.Z.back();
    };
    keep();
    auto next = std::chrono::steady_clock::now() + kProgressInterval;
    const int64_t clockEvery = p >= kClockEveryStepFrom ? 1 : kClockEvery;
    for (int64_t k = 1; k <= start.Steps; ++k) {
        if (start.Power == 2) {
            Square(z, t1, t2);
        } else {
            mpfr_set(w.Re.Get(), z.Re.Get(), MPFR_RNDN);
            mpfr_set(w.Im.Get(), z.Im.Get(), MPFR_RNDN);
            for (int i = 1; i < start.Power; ++i) Multiply(w, z, t1, t2, t3);
            std::swap(z, w);
        }
        mpfr_add(z.Re.Get(), z.Re.Get(), start.AddRe.Get(), MPFR_RNDN);
        mpfr_add(z.Im.Get(), z.Im.Get(), start.AddIm.Get(), MPFR_RNDN);
        const TComplex rounded = keep();
        mpfr_sqr(t1.Get(), z.Re.Get(), MPFR_RNDN);
        mpfr_sqr(t2.Get(), z.Im.Get(), MPFR_RNDN);
        mpfr_add(norm.Get(), t1.Get(), t2.Get(), MPFR_RNDN);
        // Rarely near 2: the 80-bit look decides whether MPFR is asked.
        if (std::fabs(rounded.Re * rounded.Re + rounded.Im * rounded.Im - 4.0L) < kNearTwo) {
            mpfr_sub_ui(t3.Get(), norm.Get(), 4, MPFR_RNDN);
            orbit.NearTwo.emplace_back(k, t3.ToLongDouble());
        }
        if (mpfr_cmp_ui(norm.Get(), 4) > 0) {
            orbit.Escaped = true;
            break;
        }
        if (k % clockEvery == 0 && std::chrono::steady_clock::now() >= next) {
            if (stop && stop->load(std::memory_order_relaxed)) break;
            if (progress && !progress(k)) break;
            next = std::chrono::steady_clock::now() + kProgressInterval;
        }
    }
    // An orbit that escaped early gives back what it did not use.
    if (orbit.Z.capacity() > 2 * orbit.Z.size() + 1024) {
        orbit.Z.shrink_to_fit();
        orbit.Low.shrink_to_fit();
    }
    return orbit;
}

const long double* TReferenceOrbit::NearTwoAt(int64_t k) const
{
    const auto it =
        std::lower_bound(NearTwo.begin(), NearTwo.end(), k,
                         [](const std::pair<int64_t, long double>& e, int64_t key) { return e.first < key; });
    return it != NearTwo.end() && it->first == k ? &it->second : nullptr;
}

mpfr_prec_t ReferencePrecision(long double centreMagnitude, long double pixel)
{
    const long double scale = std::max(centreMagnitude, 1.0L) / pixel;
    const long double bits = std::ceil(std::log2(scale));
    return mpfr_prec_t(std::max(bits, 0.0L)) + 64;
}
