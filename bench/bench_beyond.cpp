// S23: what views past the 80-bit format's exponent (widths to 1e-100000)
// would cost, for the pieces that exist today: a step of the reference
// orbit in MPFR at the 332 300 bits such a view needs, and a perturbation
// step whose difference is a double with an exponent of its own (w 2^e,
// e far below the 80-bit range), against the same step in plain doubles.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/InsidePoint.h"
#include "deep/ReferenceOrbit.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// d <- 2 Z d + d^2 + dc for `pixels` differences along the orbit, in
// plain doubles; returns a checksum.
double PlainSteps(const std::vector<double>& re, const std::vector<double>& im, int pixels)
{
    double sum = 0.0;
    for (int p = 0; p < pixels; ++p) {
        const double cr = 1e-30 * (p + 1), ci = -1e-30 * (p + 2);
        double dr = 0.0, di = 0.0;
        for (size_t m = 0; m + 1 < re.size(); ++m) {
            const double zr = re[m], zi = im[m];
            const double nr = 2.0 * (zr * dr - zi * di) + (dr * dr - di * di) + cr;
            const double ni = 2.0 * (zr * di + zi * dr) + 2.0 * dr * di + ci;
            dr = nr;
            di = ni;
        }
        sum += dr + di;
    }
    return sum;
}

// The same with d = w 2^e and dc = v 2^f, e and f 64-bit integers: the
// step is w <- 2 Z w + w^2 2^e + v 2^(f - e), the square's factor 0 while
// 2^e is below the doubles' range, w brought back near 1 when it leaves
// [2^-500, 2^500].
double ScaledSteps(const std::vector<double>& re, const std::vector<double>& im, int pixels, int64_t exponent)
{
    double sum = 0.0;
    for (int p = 0; p < pixels; ++p) {
        const double vr = 1.0 * (p + 1), vi = -1.0 * (p + 2);
        const int64_t f = exponent;
        double wr = 0.0, wi = 0.0;
        int64_t e = f;
        double square = e < -1000 ? 0.0 : std::ldexp(1.0, int(e));
        double add = 1.0;  // 2^(f - e)
        for (size_t m = 0; m + 1 < re.size(); ++m) {
            const double zr = re[m], zi = im[m];
            const double nr = 2.0 * (zr * wr - zi * wi) + (wr * wr - wi * wi) * square + vr * add;
            const double ni = 2.0 * (zr * wi + zi * wr) + 2.0 * wr * wi * square + vi * add;
            wr = nr;
            wi = ni;
            const double a = std::fabs(wr) + std::fabs(wi);
            if (a > 0x1p500 || (a < 0x1p-500 && a > 0.0)) {
                int k = 0;
                std::frexp(a, &k);
                wr = std::ldexp(wr, -k);
                wi = std::ldexp(wi, -k);
                e += k;
                square = e < -1000 ? 0.0 : std::ldexp(1.0, int(e));
                add = f - e < -1000 ? 0.0 : std::ldexp(1.0, int(f - e));
            }
        }
        sum += wr + wi + double(e);
    }
    return sum;
}
}  // namespace

void BenchBeyond(bool quick)
{
    // 1e-100000: 332 193 bits for the pixels, and 64 more.
    const mpfr_prec_t p = mpfr_prec_t(std::ceil(100000 * std::log2(10.0))) + 64;
    const int64_t steps = quick ? 20 : 200;
    const TOrbitStart start = InsidePoint(p, steps);
    auto t = Clock::now();
    const TReferenceOrbit orbit = ComputeOrbit(start);
    const double orbitTime = Seconds(t);
    std::printf(
        "S23  reference orbit at %ld bits (pixels 1e-100000): %lld steps %.3f s, %.2f ms a step; a limit of "
        "10^6 would take %.0f minutes\n",
        long(p), (long long)steps, orbitTime, 1e3 * orbitTime / double(steps), orbitTime / double(steps) * 1e6 / 60.0);
    // The pixel steps: an orbit of doubles inside the set.
    const TOrbitStart shallow = InsidePoint(128, quick ? 20000 : 200000);
    const TReferenceOrbit z = ComputeOrbit(shallow);
    std::vector<double> re, im;
    for (const TComplex& c : z.Z) {
        re.push_back(double(c.Re));
        im.push_back(double(c.Im));
    }
    const int pixels = quick ? 10 : 100;
    t = Clock::now();
    const double a = PlainSteps(re, im, pixels);
    const double plain = Seconds(t);
    t = Clock::now();
    const double b = ScaledSteps(re, im, pixels, -332000);
    const double scaled = Seconds(t);
    const double n = double(pixels) * double(re.size() - 1);
    std::printf(
        "S23  a perturbation step, one thread: plain doubles %.2f ns, a double with its own exponent at 2^-332000 "
        "%.2f ns (%.2f)  [%g %g]\n",
        1e9 * plain / n, 1e9 * scaled / n, scaled / plain, a, b);
    std::fflush(stdout);
}
