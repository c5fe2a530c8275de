/*
 * Builds the table bottom up: one linear step for each orbit index from 1 to M - 1, then levels
 * that join neighbours in pairs until a single entry is left. Radii are stored scaled and squared
 * because Find compares them with ScaledNorm. When keepGoing refuses, the levels are dropped and
 * Complete() turns false, which makes PrepareDeepJob return no job.
 */
#include "deep/Bla.h"

#include <algorithm>
#include <cmath>

namespace {
long double Abs(TComplex z) { return std::hypot(z.Re, z.Im); }
bool Finite(TComplex z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }
// Entries between two questions to keepGoing: a few milliseconds.
constexpr size_t kAskEvery = size_t(1) << 16;
}  // namespace

TBlaTable::TBlaTable(const TReferenceOrbit& ref, int power, long double eps, long double dcMax,
                     const std::function<bool()>& keepGoing, bool julia)
{
    size_t made = 0;
    auto stopped = [&] {
        if (++made % kAskEvery != 0 || !keepGoing || keepGoing()) return false;
        FLevels.clear();
        FComplete = false;
        return true;
    };
    const int64_t M = ref.M();
    // The table is then empty yet still Complete(), and Find returns null.
    if (M < 2 || !(eps > 0.0L)) return;
    // A scale that puts the range from the smallest radius that matters to 2
    // in the middle of the exponents: squares of differences around the
    // pixel size and around 1 both stay normal.
    const long double low = dcMax > 0.0L ? dcMax : 1.0L;
    // With dcMax = 2^-101 the root is 2^-50 and the scale 2^50, so 2^-101 becomes 2^-51 and 2
    // becomes 2^51.
    FScale = std::ldexp(1.0L, -std::ilogb(std::sqrt(low * 2.0L)));
    auto finish = [&](TBlaStep& s) {
        // A zero radius disables the step, since Find needs a norm strictly below Radius2, and
        // every merge containing it gets zero too.
        if (!Finite(s.A) || !Finite(s.B) || !std::isfinite(s.Radius) || s.Radius < 0.0L) s.Radius = 0.0L;
        const long double r = s.Radius * FScale;
        s.Radius2 = r * r;
    };
    std::vector<TBlaStep> level;
    level.reserve(size_t(M - 1));
    for (int64_t m = 1; m < M; ++m) {
        if (stopped()) return;
        const TComplex Z = ref.Z[size_t(m)];
        TComplex A{static_cast<long double>(power), 0.0L};
        for (int i = 1; i < power; ++i) A = CMul(A, Z);
        const long double z = Abs(Z);
        TBlaStep s{A, TComplex{julia ? 0.0L : 1.0L, 0.0L},
                   std::min(2.0L * eps * z / (power - 1), std::max(0.0L, 2.0L - z)), 0.0L, 1};
        finish(s);
        level.push_back(s);
    }
    FLastStart = M - 1;
    FLevels.push_back(std::move(level));
    // M = 6 gives levels of 5, 3, 2 and 1 entries, the last of Length 5.
    while (FLevels.back().size() > 1) {
        const std::vector<TBlaStep>& below = FLevels.back();
        std::vector<TBlaStep> above;
        above.reserve((below.size() + 1) / 2);
        for (size_t k = 0; k + 1 < below.size(); k += 2) {
            if (stopped()) return;
            const TBlaStep& x = below[k];
            const TBlaStep& y = below[k + 1];
            TBlaStep s{};
            s.A = CMul(y.A, x.A);
            s.B = CAdd(CMul(y.A, x.B), y.B);
            s.Length = x.Length + y.Length;
            const long double ax = Abs(x.A);
            // After x the difference is at most |Ax| |d| + |Bx| dcMax, which must stay within y's
            // radius: with 10 for that radius, 4 for |Bx| dcMax and |Ax| = 3, |d| may reach 2.
            const long double inner = ax > 0.0L ? std::max(0.0L, (y.Radius - Abs(x.B) * dcMax) / ax) : 0.0L;
            s.Radius = std::min(x.Radius, inner);
            finish(s);
            above.push_back(s);
        }
        if (below.size() % 2 == 1) above.push_back(below.back());  // unpaired: copied up unchanged
        // May reallocate FLevels and leave `below` dangling, so it comes after the last use of
        // `below`.
        FLevels.push_back(std::move(above));
    }
}
