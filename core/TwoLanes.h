#pragma once
// Two pixels in flight. One pixel's iterations form a single chain of
// dependent x87 operations, and a loop over one pixel waits on that chain's
// latency while the floating-point pipe stays mostly idle. Here two lanes,
// each iterating its own pixel, share the pipe; when a lane's pixel ends, the
// lane takes the next one. Each lane runs exactly the steps, escape tests and
// exact shortcuts of escape_detail::Iterate, so every value is the same as
// MandelbrotValue's and JuliaValue's, bit for bit.
//
// Four choices keep the iterates in x87 registers, where they must stay: an
// iterate that goes to memory each step puts a slow 80-bit store and load into
// its chain, and the loop gets slower than one lane. The compiler's placement
// is fragile, so measure (spirelle_bench S4) after any change here.
// - The loop is a function of its own, never inlined into its caller, and
//   the Mandelbrot pixels decided without a lane are decided apart from it.
// - It is rotated against Iterate: it carries only re and im of each lane and
//   forms the squares at the top of a step, where they serve both the escape
//   test of the current iterate and the next real part (the same products).
// - The constant c is held as two doubles whose sum is c exactly, so adding
//   it takes two cheap double loads instead of one slow 80-bit load; a c that
//   no two doubles sum to exactly is iterated on its own.
// - The look for a repeat after every early step first compares re - hi with
//   lo, the same split of the saved real part, and reads the saved 80-bit
//   value only when that matches (re == saved implies it).

#include <cmath>
#include <cstdint>

#include "core/EscapeTime.h"

namespace escape_detail {

// v == hi + lo exactly, sign of zero included; false when no two doubles do
// (outside the double range, or too small for lo's bits).
inline bool SplitExactly(long double v, double& hi, double& lo)
{
    hi = static_cast<double>(v);
    lo = hi == 0.0 ? hi : static_cast<double>(v - hi);
    const long double back = static_cast<long double>(hi) + lo;
    return back == v && std::signbit(back) == std::signbit(v);
}

// A lane's bookkeeping; its iterate lives in the loop's locals.
struct TLaneBook {
    double crHi, crLo, ciHi, ciLo;
    long double savedRe, savedIm;
    double savedHi, savedLo;  // split of savedRe, a filter only: it need not be exact
    int32_t k;                // steps done: the current iterate is z_k
    int32_t eagerEnd;         // looks after every step while k <= eagerEnd
    int32_t saveAt;           // eager: the next k to save at
    int32_t event;            // the next k with a block look or the limit
    int32_t limit;            // last + 1: z_limit is the last iterate tested
    int32_t blocks, saveAtBlocks;
    bool negligible;
    bool idle;                 // no pixel: iterates 0 for ever and never ends
    long double escRe, escIm;  // the iterate that escaped, once one has
};

inline void Save(TLaneBook& b, long double re, long double im)
{
    b.savedRe = re;
    b.savedIm = im;
    b.savedHi = static_cast<double>(re);
    b.savedLo = static_cast<double>(re - b.savedHi);
    b.negligible = true;
}

// Starts a pixel on the lane: its constant split in the book, z_1 in re, im
// (Iterate never tests z_0).
template <int Power, bool RealTrap>
[[gnu::always_inline]] inline void BeginLane(TLaneBook& b, TComplex start, TComplex c, int32_t last, long double& re,
                                             long double& im)
{
    Save(b, start.Re, start.Im);
    b.idle = false;
    TIterate z = MakeIterate(start);
    Advance<Power, RealTrap>(z, c.Re, c.Im, b.negligible);
    re = z.re;
    im = z.im;
    b.k = 1;
    b.limit = last + 1;
    b.eagerEnd = b.limit < kEagerSteps ? b.limit : kEagerSteps;
    b.saveAt = 1;
    b.blocks = 0;
    b.saveAtBlocks = 1;
    b.event = b.limit - b.eagerEnd < kBlock ? b.limit : b.eagerEnd + kBlock;
}

inline void IdleLane(TLaneBook& b, long double& re, long double& im)
{
    b = TLaneBook{};
    b.idle = true;
    b.k = 1;
    b.event = INT32_MAX;
    b.limit = INT32_MAX;
    re = 0.0L;
    im = 0.0L;
}

// The look at a block's end, z_k with k == event, after z_k's escape test.
// True when the pixel is decided: it never escapes.
template <bool RealTrap>
[[gnu::noinline]] inline bool BlockLook(TLaneBook& b, long double re, long double im)
{
    if (b.k >= b.limit) return true;
    const TIterate z{re, im, 0.0L, 0.0L};
    if (Repeats<RealTrap>(z, TComplex{b.savedRe, b.savedIm}, b.negligible)) return true;
    if (++b.blocks == b.saveAtBlocks) {
        Save(b, re, im);
        b.blocks = 0;
        b.saveAtBlocks *= 2;
    }
    b.event = b.limit - b.k < kBlock ? b.limit : b.k + kBlock;
    return false;
}

// One lane's step at the top of the loop: the escape test of z_k, the look
// back, then z_{k+1}. Returns true, with the value, when the pixel ends.
template <int Power, bool RealTrap, bool KeepEscape = false>
[[gnu::always_inline]] inline bool LaneStep(TLaneBook& b, long double& re, long double& im, uint32_t& value)
{
    const long double rr = re * re, ii = im * im;
    if (rr + ii > 4.0L) {
        value = static_cast<uint32_t>(b.k - 1);
        if constexpr (KeepEscape) {
            b.escRe = re;
            b.escIm = im;
        }
        return true;
    }
    if (b.k <= b.eagerEnd) {
        if (re - b.savedHi == b.savedLo && re == b.savedRe &&
            (im == b.savedIm || (RealTrap && b.negligible && std::fabs(im) <= std::fabs(b.savedIm)))) {
            value = 0;
            return true;
        }
        if (b.k == b.limit) {
            value = 0;
            return true;
        }
        if (b.k == b.saveAt) {
            Save(b, re, im);
            b.saveAt *= 2;
        }
    } else if (b.k == b.event && BlockLook<RealTrap>(b, re, im)) {
        value = 0;
        return true;
    }
    const long double d = rr - ii;
    if constexpr (RealTrap) b.negligible &= (d == rr);
    const long double p = re * im;
    long double nre = d, nim = p + p;
    for (int j = 2; j < Power; ++j) {
        const long double a = re * nre;
        const long double s = a - im * nim;
        if constexpr (RealTrap) b.negligible &= (s == a);
        nim = (re * nim) + (im * nre);
        nre = s;
    }
    re = nre + (static_cast<long double>(b.crHi) + b.crLo);
    im = nim + (static_cast<long double>(b.ciHi) + b.ciLo);
    ++b.k;
    return false;
}

// A Mandelbrot pixel that needs no lane: inside the cardioid or bulb, on the
// real axis, or with a constant no two doubles hold; its value. Otherwise -1,
// with the constant split into the lane's book. Apart from the loop: inlined,
// its code pushed the loop's iterates out to memory.
template <int Power>
[[gnu::noinline]] inline int64_t MandelbrotAtOnce(TComplex c, int32_t last, TLaneBook& b)
{
    if (last < 0 || (Power == 2 && InsideCardioidOrBulb(c))) return 0;
    if (c.Im == 0.0L) return Iterate<Power, true>(MakeComplex(0.0L, 0.0L), c, last);
    if (SplitExactly(c.Re, b.crHi, b.crLo) && SplitExactly(c.Im, b.ciHi, b.ciLo)) return -1;
    return Iterate<Power, false>(MakeComplex(0.0L, 0.0L), c, last);
}

// Gives a lane its next pixel. Pixels that need no lane (inside the cardioid
// or bulb, on the real axis, or with a constant no two doubles hold) are
// decided here and handed back at once. False: stop, or no pixel left and
// the lane is idle.
template <int Power, bool Julia, bool RealTrap, typename Source>
[[gnu::always_inline]] inline bool Refill(Source& source, int lane, TComplex juliaC, int32_t last, TLaneBook& b,
                                          long double& re, long double& im)
{
    TComplex point;
    while (source.Next(lane, point)) {
        if constexpr (Julia) {
            BeginLane<Power, RealTrap>(b, point, juliaC, last, re, im);
            return true;
        } else {
            const int64_t value = MandelbrotAtOnce<Power>(point, last, b);
            if (value < 0) {
                BeginLane<Power, false>(b, MakeComplex(0.0L, 0.0L), point, last, re, im);
                return true;
            }
            if (!source.Done(lane, static_cast<uint32_t>(value))) return false;
        }
    }
    IdleLane(b, re, im);
    return false;
}

// Refill apart from the loop, for the higher powers: their steps need every
// x87 register, and the refill's code inside the loop pushed an iterate out
// to memory.
template <int Power, bool Julia, bool RealTrap, typename Source>
[[gnu::noinline]] bool RefillApart(Source& source, int lane, TComplex juliaC, int32_t last, TLaneBook& b, TComplex& z)
{
    long double re, im;
    const bool more = Refill<Power, Julia, RealTrap>(source, lane, juliaC, last, b, re, im);
    z = TComplex{re, im};
    return more;
}

template <int Power, bool Julia, bool RealTrap, typename Source>
[[gnu::always_inline]] inline bool NextPixel(Source& source, int lane, TComplex juliaC, int32_t last, TLaneBook& b,
                                             long double& re, long double& im)
{
    if constexpr (Power == 2) {
        return Refill<Power, Julia, RealTrap>(source, lane, juliaC, last, b, re, im);
    } else {
        TComplex z;
        const bool more = RefillApart<Power, Julia, RealTrap>(source, lane, juliaC, last, b, z);
        re = z.Re;
        im = z.Im;
        return more;
    }
}

// Whether the source takes an escaped pixel's first iterate past radius 2
// (smooth counts) as Done(lane, value, re, im). Only then does the loop keep
// it: the stores alone slowed the loop down.
template <typename Source>
inline constexpr bool kTakesEscape = requires(Source& s, long double r)
{
    s.Done(0, 0u, r, r);
};

// A lane's pixel has ended with the value; the book holds its escaping
// iterate when the source takes it.
template <typename Source>
[[gnu::always_inline]] inline bool LaneDone(Source& source, int lane, uint32_t value, const TLaneBook& b)
{
    if constexpr (kTakesEscape<Source>) return source.Done(lane, value, b.escRe, b.escIm);
    else return source.Done(lane, value);
}

// Every pixel of the source through two lanes. Source::Next(lane, point)
// hands a lane its next pixel's point (false: none left, or stop);
// Source::Done(lane, value) takes the value of the lane's pixel and returns
// false to stop at once (see LaneDone for the lanes' own ends). last is
// Iterate's last step index.
template <int Power, bool Julia, bool RealTrap, typename Source>
[[gnu::noinline]] void RunLanes(Source& source, TComplex juliaC, int32_t last)
{
    TLaneBook b0{}, b1{};
    if constexpr (Julia) {
        if (!SplitExactly(juliaC.Re, b0.crHi, b0.crLo) || !SplitExactly(juliaC.Im, b0.ciHi, b0.ciLo)) {
            TComplex point;
            while (source.Next(0, point))
                if (!source.Done(0, Iterate<Power, RealTrap>(point, juliaC, last))) return;
            return;
        }
        b1 = b0;
    }
    long double re0, im0, re1, im1;
    if (!Refill<Power, Julia, RealTrap>(source, 0, juliaC, last, b0, re0, im0)) return;
    if (!Refill<Power, Julia, RealTrap>(source, 1, juliaC, last, b1, re1, im1) && !b1.idle) return;
    uint32_t value;
    for (;;) {
        if (LaneStep<Power, RealTrap, kTakesEscape<Source>>(b0, re0, im0, value)) {
            if (!LaneDone(source, 0, value, b0)) return;
            if (!NextPixel<Power, Julia, RealTrap>(source, 0, juliaC, last, b0, re0, im0) && (!b0.idle || b1.idle))
                return;
        }
        if (LaneStep<Power, RealTrap, kTakesEscape<Source>>(b1, re1, im1, value)) {
            if (!LaneDone(source, 1, value, b1)) return;
            if (!NextPixel<Power, Julia, RealTrap>(source, 1, juliaC, last, b1, re1, im1) && (!b1.idle || b0.idle))
                return;
        }
    }
}

// The value of every pixel as MandelbrotValue<Power>(point, maxIter) or
// JuliaValue<Power>(point, juliaC) gives it.
template <int Power, bool Julia, typename Source>
void TwoLaneValues(Source& source, TComplex juliaC, int32_t maxIter)
{
    if constexpr (Julia) {
        if (juliaC.Im == 0.0L) RunLanes<Power, true, true>(source, juliaC, kJuliaLimit - 1);
        else RunLanes<Power, true, false>(source, juliaC, kJuliaLimit - 1);
    } else {
        RunLanes<Power, false, false>(source, juliaC, maxIter);
    }
}

// The simplest source: a list of points and their values.
struct TPointListSource {
    const TComplex* points;
    uint32_t* values;
    size_t count;
    size_t next = 0;
    size_t lane[2] = {0, 0};

    bool Next(int l, TComplex& point)
    {
        if (next == count) return false;
        lane[l] = next;
        point = points[next++];
        return true;
    }
    bool Done(int l, uint32_t value)
    {
        values[lane[l]] = value;
        return true;
    }
};

}  // namespace escape_detail
