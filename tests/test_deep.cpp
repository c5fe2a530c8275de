// Deep views against the truth: every pixel's count from perturbation, with
// and without merged linear steps, equals the direct iteration of the same
// c in MPFR with ample precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "deep/Bla.h"
#include "deep/Mpfr.h"
#include "deep/Perturbation.h"
#include "deep/ReferenceOrbit.h"

namespace {
// Found by Newton's method in MPFR: the nucleus of a period-998 minibrot
// near the seahorse valley, and Misiurewicz points of z^3 + c and z^4 + c
// (z_3 = z_2, a fixed point after two steps).
constexpr const char* kNucleus998Re = "-0.7436438870371588707780645434936425750476099623212550602138";
constexpr const char* kNucleus998Im = "0.13182590420531229282109735487476726526298859967904297493747";
constexpr const char* kMisiurewicz3Re =
    "0.340625019316606640194394244037830888977210102549125303119702632614517377348795234363098894929139975";
constexpr const char* kMisiurewicz3Im =
    "1.27122987841870623913561299102106497672841432822677767821367914369348079134474419691467671602826319";
constexpr const char* kMisiurewicz4Re =
    "0.290514555507251444503813188624929073684246284838211464918686218881014484535282145658469244756953221";
constexpr const char* kMisiurewicz4Im =
    "1.08421508149135118187966600826108320387999294878813796982282909979362273734739173229524135138806370";

// The direct iteration of c in MPFR: k - 1 for the first k in 1 .. limit + 1
// with |z_k|^2 > 4, else 0.
uint32_t TrueCount(int power, const TMpfr& cre, const TMpfr& cim, int32_t maxIter)
{
    TOrbitStart start;
    const mpfr_prec_t p = cre.Precision();
    start.Power = power;
    start.StartRe = TMpfr(p);
    start.StartIm = TMpfr(p);
    start.AddRe = cre;
    start.AddIm = cim;
    start.Steps = int64_t(maxIter) + 1;
    const TReferenceOrbit orbit = ComputeOrbit(start);
    return orbit.Escaped ? uint32_t(orbit.M() - 1) : 0;
}

struct TDeepView {
    const char* Name;
    const char* Re;  // the view's centre
    const char* Im;
    long double Width;
    long double RefRe;  // the reference's parameter C, in widths from the centre
    long double RefIm;
    int Side;  // pixels across
    int Power;
    int32_t MaxIter;
};

struct TResult {
    int Pixels = 0;
    int Wrong = 0;
    int WrongBla = 0;
    int WrongUnrebased = 0;
    std::set<uint32_t> Counts;  // the true counts seen
};

template <int P>
TResult Check(const TDeepView& v, bool unrebased)
{
    const long double h = v.Width / v.Side;
    const mpfr_prec_t truth = mpfr_prec_t(std::ceil(std::log2(1.0L / h))) + 160;
    // C = centre + Ref W, exactly, moved by a third of a pixel so that no
    // pixel falls exactly on the centre (a Misiurewicz point's own orbit is
    // exact in MPFR and unstable in any rounding).
    TMpfr cre(truth), cim(truth), shift(truth);
    EXPECT_TRUE(cre.SetDecimal(v.Re));
    EXPECT_TRUE(cim.SetDecimal(v.Im));
    mpfr_set_ld(shift.Get(), v.RefRe * v.Width + h / 3, MPFR_RNDN);
    mpfr_add(cre.Get(), cre.Get(), shift.Get(), MPFR_RNDN);
    mpfr_set_ld(shift.Get(), v.RefIm * v.Width + h / 3, MPFR_RNDN);
    mpfr_add(cim.Get(), cim.Get(), shift.Get(), MPFR_RNDN);
    TOrbitStart start;
    const mpfr_prec_t p = ReferencePrecision(2.0L, h);
    start.Power = P;
    start.StartRe = TMpfr(p);
    start.StartIm = TMpfr(p);
    start.AddRe = cre;
    start.AddIm = cim;
    start.AddRe.SetPrecision(p);
    start.AddIm.SetPrecision(p);
    start.Steps = int64_t(v.MaxIter) + 1;
    const TReferenceOrbit ref = ComputeOrbit(start);
    const long double dcMax = std::hypot(v.Width * (0.5L + std::fabs(v.RefRe)), v.Width * (0.5L + std::fabs(v.RefIm)));
    const TBlaTable bla(ref, P, std::ldexp(1.0L, -64), dcMax);
    TResult r;
    TMpfr pre(truth), pim(truth), d(truth);
    for (int y = 0; y < v.Side; ++y)
        for (int x = 0; x < v.Side; ++x) {
            const TComplex dc{(x * h - v.Width / 2) - v.RefRe * v.Width,
                              ((v.Side - y) * h - v.Width / 2) - v.RefIm * v.Width};
            mpfr_set_ld(d.Get(), dc.Re, MPFR_RNDN);
            mpfr_add(pre.Get(), cre.Get(), d.Get(), MPFR_RNDN);
            mpfr_set_ld(d.Get(), dc.Im, MPFR_RNDN);
            mpfr_add(pim.Get(), cim.Get(), d.Get(), MPFR_RNDN);
            const uint32_t truthCount = TrueCount(P, pre, pim, v.MaxIter);
            ++r.Pixels;
            r.Counts.insert(truthCount);
            if (PerturbedMandelbrotValue<P>(ref, dc, v.MaxIter) != truthCount) ++r.Wrong;
            if (PerturbedMandelbrotValue<P>(ref, dc, v.MaxIter, &bla) != truthCount) ++r.WrongBla;
            if (unrebased && UnrebasedMandelbrotValue<P>(ref, dc, v.MaxIter) != truthCount) ++r.WrongUnrebased;
        }
    return r;
}

TResult CheckAny(const TDeepView& v, bool unrebased = false)
{
    switch (v.Power) {
    case 3: return Check<3>(v, unrebased);
    case 4: return Check<4>(v, unrebased);
    default: return Check<2>(v, unrebased);
    }
}
}  // namespace

TEST(DeepNumbers, TheExtendedTypeHasSixtyFourBits)
{
    EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
    volatile long double one = 1.0L, tiny = std::ldexp(1.0L, -63);
    EXPECT_NE(one + tiny, one);  // the x87 precision control is at 64 bits
}

// Every pixel exact, with and without merged steps, at depths beyond what
// 80-bit coordinates hold, near a Misiurewicz point, near a minibrot whose
// reference escapes early, and where most pixels are far from the reference.
TEST(DeepNumbers, PerturbedCountsAreTheTrueCounts)
{
    const TDeepView views[] = {
        {"Misiurewicz point i, 1e-20", "0", "1", 1e-20L, 0.0L, 0.0L, 24, 2, 5000},
        {"Misiurewicz point i, 1e-60", "0.00000000000000000000000000000000000000000000000000000000000003", "1", 1e-60L,
         -0.1L, 0.2L, 20, 2, 5000},
        {"Misiurewicz point i, 1e-300, reference in a corner", "0", "1", 1e-300L, 0.45L, -0.45L, 16, 2, 8000},
        {"Misiurewicz point i, 1e-1000", "0", "1", 1e-1000L, 0.3L, -0.2L, 8, 2, 20000},
        {"Misiurewicz point i, 1e-4000", "0", "1", 1e-4000L, -0.2L, -0.3L, 4, 2, 60000},
        {"period-998 minibrot, reference escaping early", kNucleus998Re, kNucleus998Im, 3e-15L, 0.4L, 0.4L, 12, 2,
         60000},
        {"z^3 Misiurewicz point at 1e-40", kMisiurewicz3Re, kMisiurewicz3Im, 1e-40L, 0.2L, -0.1L, 12, 3, 5000},
        {"z^4 Misiurewicz point at 1e-80", kMisiurewicz4Re, kMisiurewicz4Im, 1e-80L, -0.1L, 0.3L, 12, 4, 5000},
    };
    for (const TDeepView& v : views) {
        SCOPED_TRACE(v.Name);
        const TResult r = CheckAny(v);
        EXPECT_GE(r.Counts.size(), 8u) << "a view without detail shows nothing";
        EXPECT_EQ(r.Wrong, 0) << r.Pixels << " pixels";
        EXPECT_EQ(r.WrongBla, 0) << r.Pixels << " pixels";
    }
}

// Without rebasing, a reference placed off the nucleus glitches: the test
// above can see what the rebasing prevents.
TEST(DeepNumbers, WithoutRebasingAnOffNucleusViewGlitches)
{
    const TDeepView v{"period-3 minibrot, reference escaping early",
                      "-1.7548776662466927600495088963585286918946",
                      "0",
                      0.04L,
                      0.5L,
                      0.5L,
                      24,
                      2,
                      50};
    const TResult r = CheckAny(v, true);
    EXPECT_EQ(r.Wrong, 0);
    EXPECT_GT(r.WrongUnrebased, r.Pixels / 20);
}

// The table of merged steps on a deep reference: every step lands inside
// the orbit, starts where its level says, never has a larger radius than
// the steps it merges, holds no NaN, and skips most of the iterations.
TEST(DeepNumbers, TheBilinearTableIsValidAndSkips)
{
    const long double width = 1e-300L, h = width / 64;
    const mpfr_prec_t p = ReferencePrecision(2.0L, h);
    TOrbitStart start;
    start.StartRe = TMpfr(p);
    start.StartIm = TMpfr(p);
    start.AddRe = TMpfr(p);
    start.AddIm = TMpfr(p, 1.0L);
    start.Steps = 20001;
    const TReferenceOrbit ref = ComputeOrbit(start);
    ASSERT_FALSE(ref.Escaped);  // i is preperiodic
    const TBlaTable table(ref, 2, std::ldexp(1.0L, -64), width);
    ASSERT_GT(table.Levels(), 10u);
    bool merged = false;
    for (size_t j = 0; j < table.Levels(); ++j) {
        const std::vector<TBlaStep>& level = table.Level(j);
        for (size_t k = 0; k < level.size(); ++k) {
            const TBlaStep& s = level[k];
            const int64_t first = 1 + int64_t(k << j);
            ASSERT_LE(first + s.Length, ref.M()) << j << " " << k;
            ASSERT_TRUE(std::isfinite(s.Radius) && s.Radius >= 0.0L) << j << " " << k;
            if (j > 0 && 2 * k < table.Level(j - 1).size())
                ASSERT_LE(s.Radius, table.Level(j - 1)[2 * k].Radius) << j << " " << k;
            merged = merged || (s.Length >= 2 && s.Radius > 0.0L);
        }
    }
    EXPECT_TRUE(merged);

    int64_t plain = 0, skipping = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const TComplex dc{(x * 8 + 3) * h - width / 2, (y * 8 + 5) * h - width / 2};
            EXPECT_EQ(PerturbedMandelbrotValue<2>(ref, dc, 20000, nullptr, &plain),
                      PerturbedMandelbrotValue<2>(ref, dc, 20000, &table, &skipping));
        }
    EXPECT_LT(skipping * 4, plain) << plain << " plain steps, " << skipping << " with the table";

    // Without an allowed error there is nothing to merge.
    const TBlaTable none(ref, 2, 0.0L, width);
    EXPECT_EQ(none.Levels(), 0u);
}
