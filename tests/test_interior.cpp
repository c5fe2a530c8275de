// The proof that an orbit caught by an attracting cycle never escapes:
// found for the cycles of the bulbs and of Julia sets' basins, never where
// there is no attracting cycle, and never for a point whose plain 80-bit
// iteration escapes later.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/EscapeTime.h"
#include "core/InteriorProof.h"

namespace {
template <int P>
TComplex Step(TComplex z, TComplex c)
{
    return CAdd(PowerOf<P>(z), c);
}

// The orbit point after n steps from z (or where it escaped).
template <int P>
TComplex After(TComplex z, TComplex c, int n, bool& escaped)
{
    escaped = false;
    for (int i = 0; i < n && !escaped; ++i) {
        z = Step<P>(z, c);
        escaped = CNorm(z) > 4.0L;
    }
    return z;
}

// The smallest period up to `most` for which the orbit point is proven inside; 0 for none.
template <int P>
int ProvenPeriod(TComplex z, TComplex c, int most)
{
    for (int p = 1; p <= most; ++p)
        if (ProvenInside<P>(z, c, p)) return p;
    return 0;
}
}  // namespace

// The centres and inner points of hyperbolic components: their cycles are
// proven with the component's period (and its multiples), not with less.
TEST(InteriorProof, TheCyclesOfTheBulbsAreProvenWithTheirPeriods)
{
    struct Case {
        const char* name;
        int power;
        TComplex c;
        int period;
    };
    const Case cases[] = {
        {"main cardioid", 2, {-0.1L, 0.1L}, 1},
        {"period-2 disc", 2, {-1.0L, 0.05L}, 2},
        {"rabbit", 2, {-0.12256116687665361L, 0.74486176661974424L}, 3},
        {"period-4 bulb", 2, {-1.3107026413368328L, 0.01L}, 4},
        {"seahorse side of the cardioid", 2, {-0.7L, 0.2L}, 1},
        {"z^3 main component", 3, {0.1L, 0.2L}, 1},
        {"z^3 period 2", 3, {0.0L, 1.0L}, 2},
        {"z^4 main component", 4, {-0.3L, 0.3L}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool escaped = false;
        int found = 0;
        if (k.power == 2) {
            const TComplex z = After<2>({0.0L, 0.0L}, k.c, 5000, escaped);
            found = ProvenPeriod<2>(z, k.c, 16);
            EXPECT_TRUE(ProvenInside<2>(z, k.c, 2 * k.period));
        } else if (k.power == 3) {
            const TComplex z = After<3>({0.0L, 0.0L}, k.c, 5000, escaped);
            found = ProvenPeriod<3>(z, k.c, 16);
        } else {
            const TComplex z = After<4>({0.0L, 0.0L}, k.c, 5000, escaped);
            found = ProvenPeriod<4>(z, k.c, 16);
        }
        EXPECT_FALSE(escaped);
        EXPECT_EQ(found, k.period);
    }
}

// Where there is no attracting cycle nothing is proven, however the orbit
// returns: an exactly repeating repelling cycle (c = i, -1+i <-> -i), the
// repelling fixed point 2 of c = -2 reached after a passage near 0 (which
// shrinks the derivative), a point just outside the cardioid's cusp whose
// orbit lingers for thousands of steps, and discs that are not discs.
TEST(InteriorProof, NothingIsProvenWithoutAnAttractingCycle)
{
    EXPECT_EQ(ProvenPeriod<2>({-1.0L, 1.0L}, {0.0L, 1.0L}, 64), 0);
    bool escaped = false;
    const TComplex nearZero{1e-12L, 0.0L};
    EXPECT_EQ(ProvenPeriod<2>(nearZero, {-2.0L, 0.0L}, 64), 0);
    EXPECT_EQ(ProvenPeriod<2>(After<2>(nearZero, {-2.0L, 0.0L}, 3, escaped), {-2.0L, 0.0L}, 64), 0);
    const TComplex cusp{0.2501L, 0.0L};
    const TComplex lingering = After<2>({0.0L, 0.0L}, cusp, 200, escaped);
    ASSERT_FALSE(escaped);
    EXPECT_EQ(ProvenPeriod<2>(lingering, cusp, 64), 0);
    EXPECT_FALSE(DiscMapsIntoItself<2>({0.0L, 0.0L}, {-0.1L, 0.0L}, 1, 0.0L));
    EXPECT_FALSE(DiscMapsIntoItself<2>({0.0L, 0.0L}, {-0.1L, 0.0L}, 1, -1.0L));
    EXPECT_FALSE(DiscMapsIntoItself<2>({0.0L, 0.0L}, {-0.1L, 0.0L}, 1, INFINITY));
    EXPECT_FALSE(DiscMapsIntoItself<2>({0.0L, 0.0L}, {-0.1L, 0.0L}, 0, 0.01L));
    // A disc that reaches |w| = 2 proves nothing even where it contracts.
    EXPECT_FALSE(DiscMapsIntoItself<2>({-1.0L, 0.0L}, {-1.0L, 0.0L}, 2, 1.5L));
}

// Over whole views, Mandelbrot and Julia sets of the three powers: every
// point proven inside after 2000 steps runs on in plain 80-bit iteration to
// 100 000 steps without escaping, and at least `share` of the points that
// have not escaped by then are proven (in the seahorse valley many of them
// are slow escapers on the boundary).
template <int P, bool Julia>
void ExpectNoPointWronglyProven(TComplex centre, long double width, TComplex juliaC, double share = 0.9)
{
    constexpr int kSide = 48, kWarm = 2000, kRun = 100000;
    int proven = 0, bounded = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const TComplex point{centre.Re + width * ((x + 0.5L) / kSide - 0.5L),
                                 centre.Im + width * (0.5L - (y + 0.5L) / kSide)};
            const TComplex c = Julia ? juliaC : point;
            bool escaped = false;
            const TComplex z = After<P>(Julia ? point : TComplex{0.0L, 0.0L}, c, kWarm, escaped);
            if (escaped) continue;
            ++bounded;
            if (ProvenPeriod<P>(z, c, 32) == 0) continue;
            ++proven;
            After<P>(z, c, kRun, escaped);
            ASSERT_FALSE(escaped) << "proven inside, yet escapes: " << double(point.Re) << ' ' << double(point.Im);
        }
    std::printf("power %d%s: %d of %d bounded points proven inside\n", P, Julia ? " Julia" : "", proven, bounded);
    EXPECT_GE(proven, share * bounded);
}

TEST(InteriorProof, NoPointOfAWholeViewIsWronglyProven)
{
    ExpectNoPointWronglyProven<2, false>({-0.75L, 0.0L}, 2.7L, {});
    ExpectNoPointWronglyProven<2, false>({-0.7453L, 0.1127L}, 0.01L, {}, 0.4);  // the seahorse valley
    ExpectNoPointWronglyProven<3, false>({0.0L, 0.0L}, 2.7L, {});
    ExpectNoPointWronglyProven<4, false>({0.0L, 0.0L}, 2.7L, {});
    ExpectNoPointWronglyProven<2, true>({0.0L, 0.0L}, 3.0L, {-0.12256116687665361L, 0.74486176661974424L});
    ExpectNoPointWronglyProven<3, true>({0.0L, 0.0L}, 3.0L, {0.1L, 0.2L});
}

// The modulus bound the proofs take at every step: never below |z| (here
// to 64 bits through hypot, where the squares fit), at most a few units
// above it, and sound where the squares would under- or overflow.
TEST(InteriorProof, TheModulusBoundHoldsAtEveryScale)
{
    using interior_detail::AbsAtLeast;
    struct Case {
        TComplex z;
        long double modulus;  // |z|, exact or to the last bit
    };
    const Case cases[] = {
        {{3.0L, 4.0L}, 5.0L},
        {{-4.0L, 3.0L}, 5.0L},
        {{0.0L, -2.0L}, 2.0L},
        {{0.0L, 0.0L}, 0.0L},
        {{0x1p-16300L, 0.0L}, 0x1p-16300L},
        {{3e-4900L, 4e-4900L}, 5e-4900L},
        {{3e4900L, -4e4900L}, 5e4900L},
        {{1.0L, 0x1p-9000L}, 1.0L},
        {{0.1L, 0.7L}, std::hypot(0.1L, 0.7L)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.z.Re));
        const long double bound = AbsAtLeast(c.z);
        // 5e-4900 is itself rounded: allow its last bit.
        EXPECT_GE(bound, c.modulus * (1.0L - 0x1p-63L));
        EXPECT_LE(bound, c.modulus * (1.0L + 0x1p-50L));
    }
    EXPECT_TRUE(std::isnan(AbsAtLeast(TComplex{NAN, 1.0L})));
    EXPECT_TRUE(std::isinf(AbsAtLeast(TComplex{INFINITY, 1.0L})));
}
