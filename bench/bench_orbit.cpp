// S22: the reference orbit of a deep view, z^2 + c in MPFR at the view's
// precision, for a point inside the main cardioid with every bit used: the orbit as computed against the same steps
// with every square formed anew (two squares for the step, two more for the escape test), one thread, and whether both
// give the same orbit bit for bit.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/InsidePoint.h"
#include "deep/ReferenceOrbit.h"

void BenchOrbit(bool quick)
{
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* name;
        long double pixel;
        int64_t steps;
    } views[] = {
        {"pixels 1e-1088", 1e-1088L, quick ? 20000 : 600100},
        {"pixels 1e-302", 1e-302L, quick ? 50000 : 1000000},
    };
    for (const auto& v : views) {
        const mpfr_prec_t p = ReferencePrecision(1.0L, v.pixel);
        const TOrbitStart start = InsidePoint(p, v.steps);
        auto t = Clock::now();
        const TReferenceOrbit orbit = ComputeOrbit(start);
        const double now = std::chrono::duration<double>(Clock::now() - t).count();
        // The same steps, every square formed anew.
        t = Clock::now();
        TMpfr re(p), im(p), t1(p), t2(p), norm(p);
        std::vector<TComplex> z{TComplex{0.0L, 0.0L}};
        for (int64_t k = 1; k <= v.steps; ++k) {
            mpfr_sqr(t1.Get(), re.Get(), MPFR_RNDN);
            mpfr_sqr(t2.Get(), im.Get(), MPFR_RNDN);
            mpfr_mul(im.Get(), re.Get(), im.Get(), MPFR_RNDN);
            mpfr_mul_2ui(im.Get(), im.Get(), 1, MPFR_RNDN);
            mpfr_sub(re.Get(), t1.Get(), t2.Get(), MPFR_RNDN);
            mpfr_add(re.Get(), re.Get(), start.AddRe.Get(), MPFR_RNDN);
            mpfr_add(im.Get(), im.Get(), start.AddIm.Get(), MPFR_RNDN);
            z.push_back(TComplex{re.ToLongDouble(), im.ToLongDouble()});
            mpfr_sqr(t1.Get(), re.Get(), MPFR_RNDN);
            mpfr_sqr(t2.Get(), im.Get(), MPFR_RNDN);
            mpfr_add(norm.Get(), t1.Get(), t2.Get(), MPFR_RNDN);
            if (mpfr_cmp_ui(norm.Get(), 4) > 0) break;
        }
        const double before = std::chrono::duration<double>(Clock::now() - t).count();
        bool same = z.size() == orbit.Z.size();
        for (size_t k = 0; same && k < z.size(); ++k)
            same = std::memcmp(&z[k].Re, &orbit.Z[k].Re, 10) == 0 && std::memcmp(&z[k].Im, &orbit.Z[k].Im, 10) == 0;
        std::printf("S22  reference orbit %-24s %ld bits, %lld steps: %.3f s, every square anew %.3f s (%.2f)  %s\n",
                    v.name, long(p), (long long)v.steps, now, before, now / before,
                    same ? "orbits identical" : "ORBITS DIFFER");
        std::fflush(stdout);
    }
}
