// Deep views against the truth: every pixel's count from perturbation, with
// and without merged linear steps, equals the direct iteration of the same
// c in MPFR with ample precision.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "deep/Bla.h"
#include "deep/DeepImage.h"
#include "deep/Mpfr.h"
#include "deep/Perturbation.h"
#include "deep/ReferenceOrbit.h"
#include "tests/DeepPoints.h"

namespace {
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

struct TTruthView {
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
    int WrongPrecise = 0;         // followed with more bits from the start
    std::set<uint32_t> Counts;    // the true counts seen
    int64_t ReferenceLength = 0;  // M: shorter than the limit when the reference escaped
};

// SPIRELLE_TRUTH_SCALE=k checks k x k times as many pixels (a longer run).
int TruthScale()
{
    const char* text = std::getenv("SPIRELLE_TRUTH_SCALE");
    const int k = text ? std::atoi(text) : 1;
    return k >= 1 ? k : 1;
}

template <int P>
TResult Check(TTruthView v, bool unrebased)
{
    v.Side *= TruthScale();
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
    r.ReferenceLength = ref.M();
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
            int64_t passes = 0;
            const TPerturbedEnd precise = perturbation_detail::PreciseRun<P, false, false>(
                TJuliaOrbits{&ref, nullptr, nullptr, nullptr}, dc, int64_t(v.MaxIter) + 1, 0.0L, passes);
            if (precise.Count != truthCount) ++r.WrongPrecise;
        }
    return r;
}

TResult CheckAny(const TTruthView& v, bool unrebased = false)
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
// Each point of an orbit is its value rounded to 80 bits (as MPFR rounds
// it) and what that left out, the two together x to 128 bits: ties, values just below a power
// of two that round up to it, negatives and a long orbit.
TEST(DeepNumbers, AnOrbitKeepsEachPointsLowPart)
{
    const mpfr_prec_t p = 300;
    auto check = [&](const TReferenceOrbit& orbit, const TOrbitStart& start, size_t upTo) {
        ASSERT_EQ(orbit.Low.size(), orbit.Z.size());
        TMpfr re(p), im(p), t(p), exact(p), left(p);
        mpfr_set(re.Get(), start.StartRe.Get(), MPFR_RNDN);
        mpfr_set(im.Get(), start.StartIm.Get(), MPFR_RNDN);
        for (size_t k = 0; k < std::min(upTo, orbit.Z.size()); ++k) {
            for (int part = 0; part < 2; ++part) {
                const TMpfr& x = part ? im : re;
                const long double high = part ? orbit.Z[k].Im : orbit.Z[k].Re;
                const long double low = part ? orbit.Low[k].Im : orbit.Low[k].Re;
                ASSERT_EQ(high, x.ToLongDouble()) << k;
                mpfr_sub(left.Get(), x.Get(), TMpfr(64, high).Get(), MPFR_RNDN);
                const long double truth = left.ToLongDouble();
                // Together the two hold x to 128 bits.
                ASSERT_LE(std::fabs(low - truth), std::ldexp(std::fabs(high), -127)) << k << " " << part;
            }
            // The next point: z^2 + c, as the orbit steps.
            mpfr_sqr(t.Get(), re.Get(), MPFR_RNDN);
            mpfr_sqr(exact.Get(), im.Get(), MPFR_RNDN);
            mpfr_mul(im.Get(), re.Get(), im.Get(), MPFR_RNDN);
            mpfr_mul_2ui(im.Get(), im.Get(), 1, MPFR_RNDN);
            mpfr_sub(re.Get(), t.Get(), exact.Get(), MPFR_RNDN);
            mpfr_add(re.Get(), re.Get(), start.AddRe.Get(), MPFR_RNDN);
            mpfr_add(im.Get(), im.Get(), start.AddIm.Get(), MPFR_RNDN);
        }
    };
    // Starts that round in every way: 1 + 2^-64 (a tie, to even: down),
    // 1 + 2^-63 + 2^-64 (a tie: up), the same with a last bit far below
    // (not a tie), just below 2 (rounds up to 2), negative, and none.
    const struct {
        long double Ulps;  // 2^-64 units added to 1 (negative: below 2)
        long double Far;   // and 2^-280 times this
        bool Negative;
    } starts[] = {{1, 0, false}, {3, 0, false}, {1, 1, false}, {-1, 0, false},
                  {1, 0, true},  {3, 1, true},  {0, 0, false}};
    for (const auto& s : starts) {
        TOrbitStart start;
        start.StartRe = TMpfr(p);
        start.StartIm = TMpfr(p);
        start.AddRe = TMpfr(p, 0.0L);
        start.AddIm = TMpfr(p, 0.0L);
        TMpfr part(p);
        mpfr_set_ui(start.StartRe.Get(), s.Ulps < 0 ? 2 : 1, MPFR_RNDN);
        mpfr_set_ld(part.Get(), std::ldexp(s.Ulps, -64), MPFR_RNDN);
        mpfr_add(start.StartRe.Get(), start.StartRe.Get(), part.Get(), MPFR_RNDN);
        mpfr_set_ld(part.Get(), std::ldexp(s.Far, -280), MPFR_RNDN);
        mpfr_add(start.StartRe.Get(), start.StartRe.Get(), part.Get(), MPFR_RNDN);
        if (s.Negative) mpfr_neg(start.StartRe.Get(), start.StartRe.Get(), MPFR_RNDN);
        mpfr_set_ld(start.StartIm.Get(), -0.25L, MPFR_RNDN);
        start.Steps = 0;
        check(ComputeOrbit(start), start, 1);
    }
    // A long orbit inside the set, every bit of its points used.
    TOrbitStart start;
    start.StartRe = TMpfr(p);
    start.StartIm = TMpfr(p);
    start.AddRe = TMpfr(p);
    start.AddIm = TMpfr(p);
    ASSERT_TRUE(start.AddRe.SetDecimal("-0.1234567890123456789012345678901234567890123456789"));
    ASSERT_TRUE(start.AddIm.SetDecimal("0.6543210987654321098765432109876543210987654321"));
    start.Steps = 5000;
    check(ComputeOrbit(start), start, 5001);
}

TEST(DeepNumbers, PerturbedCountsAreTheTrueCounts)
{
    const TTruthView views[] = {
        {"Misiurewicz point i, 1e-20", "0", "1", 1e-20L, 0.0L, 0.0L, 24, 2, 5000},
        {"Misiurewicz point i, 1e-60", "0.00000000000000000000000000000000000000000000000000000000000003", "1", 1e-60L,
         -0.1L, 0.2L, 20, 2, 5000},
        {"Misiurewicz point i, 1e-300, reference in a corner", "0", "1", 1e-300L, 0.45L, -0.45L, 16, 2, 8000},
        {"Misiurewicz point i, 1e-1000", "0", "1", 1e-1000L, 0.3L, -0.2L, 8, 2, 20000},
        {"Misiurewicz point i, 1e-4000", "0", "1", 1e-4000L, -0.2L, -0.3L, 4, 2, 60000},
        {"period-998 minibrot, reference escaping early", kNucleus998Re, kNucleus998Im, 3e-15L, 0.4L, 0.4L, 12, 2,
         60000},
        {"period-31 minibrot at 1e-20, reference escaping early", kNucleus31Re, kNucleus31Im, 1e-20L, 0.4L, 0.3L, 16, 2,
         20000},
        {"period-79 minibrot at 1e-57, reference escaping early", kNucleus79Re, kNucleus79Im, 1e-57L, -0.35L, 0.25L, 12,
         2, 20000},
        {"period-399 minibrot at 3e-298, reference escaping early", kNucleus399Re, kNucleus399Im, 3e-298L, 0.3L, -0.4L,
         10, 2, 20000},
        {"period-1339 minibrot at 1e-1005, reference escaping early", kNucleus1339Re, kNucleus1339Im, 1e-1005L, -0.3L,
         -0.3L, 6, 2, 20000},
        {"z^3 Misiurewicz point at 1e-40", kMisiurewicz3Re, kMisiurewicz3Im, 1e-40L, 0.2L, -0.1L, 12, 3, 5000},
        {"z^4 Misiurewicz point at 1e-80", kMisiurewicz4Re, kMisiurewicz4Im, 1e-80L, -0.1L, 0.3L, 12, 4, 5000},
    };
    for (const TTruthView& v : views) {
        SCOPED_TRACE(v.Name);
        const TResult r = CheckAny(v);
        std::printf(
            "%-64s %6d pixels, %d wrong, %d wrong with merged steps, %d with more bits, reference length %lld\n",
            v.Name, r.Pixels, r.Wrong, r.WrongBla, r.WrongPrecise, (long long)r.ReferenceLength);
        EXPECT_EQ(r.WrongPrecise, 0) << r.Pixels << " pixels";
        EXPECT_GE(r.Counts.size(), 8u) << "a view without detail shows nothing";
        if (std::string_view(v.Name).find("escaping early") != std::string_view::npos)
            EXPECT_LT(r.ReferenceLength, v.MaxIter) << "the reference was meant to escape";
        if (TruthScale() == 1) {
            EXPECT_EQ(r.Wrong, 0) << r.Pixels << " pixels";
            EXPECT_EQ(r.WrongBla, 0) << r.Pixels << " pixels";
        } else {  // larger grids meet the 64-bit floor now and then
            EXPECT_LE(r.Wrong * 1000, r.Pixels);
            EXPECT_LE(r.WrongBla * 1000, r.Pixels);
        }
    }
}

// Without rebasing, a reference placed off the nucleus glitches: the test
// above can see what the rebasing prevents.
TEST(DeepNumbers, WithoutRebasingAnOffNucleusViewGlitches)
{
    const TTruthView v{"period-3 minibrot, reference escaping early",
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

// A stop is heard within a second however costly a step is: here a centre
// of a million bits, where a step takes about a millisecond. The table and
// the whole job stop as well.
TEST(DeepNumbers, AStopIsHeardWithinASecondAtAnyPrecision)
{
    const mpfr_prec_t p = mpfr_prec_t(1) << 20;
    TOrbitStart start;
    start.StartRe = TMpfr(p);
    start.StartIm = TMpfr(p);
    start.AddRe = TMpfr(p);
    start.AddIm = TMpfr(p);
    ASSERT_TRUE(start.AddRe.SetDecimal("-0.1000000000000000000000000000000000000000000000000000000000000001"));
    ASSERT_TRUE(start.AddIm.SetDecimal("0.1"));
    mpfr_div_ui(start.AddIm.Get(), start.AddIm.Get(), 3, MPFR_RNDN);  // every bit used
    start.Steps = 1000000000;
    std::atomic<bool> stop{false};
    std::chrono::steady_clock::time_point asked;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        asked = std::chrono::steady_clock::now();
        stop = true;
    });
    const TReferenceOrbit orbit = ComputeOrbit(start, &stop);
    const auto answered = std::chrono::steady_clock::now();
    stopper.join();
    EXPECT_FALSE(orbit.Escaped);
    EXPECT_LT(orbit.M(), start.Steps);
    EXPECT_LT(answered - asked, std::chrono::seconds(1));

    // The job's progress is heard every few milliseconds and stops it, in
    // the orbit and in the table alike.
    ::TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText("-0.1", "0.1", 1e-30L, view, error)) << error;
    for (const int64_t stopAt : {int64_t(1), int64_t(2000000)}) {
        SCOPED_TRACE(stopAt);
        int calls = 0;
        bool inTable = false;
        const auto job = PrepareDeepJob(view, 4, 4, 2000000, TDeepFormula{}, [&](int64_t done) {
            ++calls;
            inTable = done == 2000001;
            return done < stopAt;
        });
        EXPECT_EQ(job, nullptr);
        EXPECT_GT(calls, 0);
        EXPECT_EQ(inTable, stopAt > 1);
    }
}

// The tip of the set: with the centre just left of -2 its orbit escapes at
// once, and each pixel's count must still be the true one, and the same
// as in a view whose pixels are the same points around a centre just
// right of -2. Near |c| = 2 the escape is decided at the reference's
// precision: a pixel a hair left of -2 escapes at once, one a hair right
// never does.
TEST(DeepNumbers, TheTipOfTheSetIsExact)
{
    constexpr int kSide = 16;
    constexpr int32_t kLimit = 1000;
    const long double s = std::ldexp(1.0L, -103);  // the pixel spacing
    std::vector<uint32_t> counts[2];
    const int shift[2] = {-1, 3};  // the centres, in pixels from -2
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(shift[v]);
        ::TDeepView view;
        view.CentreRe = TMpfr(200, -2.0L);
        view.CentreIm = TMpfr(200);
        mpfr_add(view.CentreRe.Get(), view.CentreRe.Get(), TMpfr(64, shift[v] * s).Get(), MPFR_RNDN);
        const long double half = kSide / 2 * s;
        view.Offsets = TView{TComplex{-half, -half}, TComplex{half, -half}, TComplex{-half, half}};
        const auto job = PrepareDeepJob(view, kSide, kSide, kLimit, TDeepFormula{});
        ASSERT_NE(job, nullptr);
        const TViewDelta delta = ViewDelta(view.Offsets);
        int wrong = 0;
        std::set<uint32_t> seen;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const TComplex dc = MapPixelInt(delta, view.Offsets.BottomLeft, kSide, kSide, x, y);
                TMpfr re(400), im(400);
                mpfr_add(re.Get(), view.CentreRe.Get(), TMpfr(64, dc.Re).Get(), MPFR_RNDN);
                mpfr_set_ld(im.Get(), dc.Im, MPFR_RNDN);
                const uint32_t truth = TrueCount(2, re, im, kLimit);
                const uint32_t count = DeepPixelValue(*job, dc);
                seen.insert(truth);
                wrong += count != truth ? 1 : 0;
                counts[v].push_back(count);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GE(seen.size(), 4u) << "a view without detail shows nothing";
    }
    // Pixel x of the first view is pixel x - 4 of the second.
    int differ = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 4; x < kSide; ++x) differ += counts[0][y * kSide + x] != counts[1][y * kSide + x - 4] ? 1 : 0;
    EXPECT_EQ(differ, 0);
}
