// Deep Julia sets against the truth: every pixel's count from perturbation
// (the reference from the view's centre, the critical orbit after the first
// rebase), with and without merged steps, equals the direct iteration of
// the same starting point in MPFR with ample precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "deep/DeepImage.h"
#include "deep/DeepView.h"
#include "deep/Mpfr.h"
#include "deep/Perturbation.h"
#include "deep/ReferenceOrbit.h"

namespace {
using TLd = std::complex<long double>;

// Constants with detail at every depth, for z^2, z^3 and z^4 + c: the
// rabbit (a period-3 centre), a Siegel disc (the fixed point turns by the
// golden mean), a dendrite (a Misiurewicz parameter) and one near the
// boundary of the Mandelbrot set.
TLd SiegelConstant(int power, long double turn)
{
    const TLd lambda = std::polar(1.0L, 2.0L * 3.14159265358979323846264338327950288L * turn);
    const TLd a = std::pow(lambda / static_cast<long double>(power), 1.0L / (power - 1));
    return a - std::pow(a, power);
}

struct TJuliaCase {
    const char* Name;
    int Power;
    TLd C;
};

std::vector<TJuliaCase> Cases()
{
    const long double golden = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    return {
        {"z^2 rabbit", 2, {-0.12256116687665361L, 0.74486176661974424L}},
        {"z^2 Siegel disc", 2, SiegelConstant(2, golden)},
        {"z^2 dendrite c = i", 2, {0.0L, 1.0L}},
        {"z^2 near the boundary, seahorse valley", 2, {-0.74543L, 0.11301L}},
        {"z^3 rabbit", 3, {0.5575728429596319L, 0.5403468153148777L}},
        {"z^3 Siegel disc", 3, SiegelConstant(3, golden)},
        {"z^3 dendrite", 3, {0.34062501931660664L, 1.2712298784187062L}},
        {"z^3 near the boundary", 3, SiegelConstant(3, 0.3L) * 0.995L},
        {"z^4 rabbit", 4, {-0.0414587272960743L, 0.7942479007852051L}},
        {"z^4 Siegel disc", 4, SiegelConstant(4, golden)},
        {"z^4 dendrite", 4, {0.29051455550725147L, 1.0842150814913512L}},
        {"z^4 near the boundary", 4, SiegelConstant(4, 0.3L) * 0.995L},
    };
}

// Complex numbers in MPFR, for Newton's method.
struct TCx {
    TMpfr Re, Im;
    explicit TCx(mpfr_prec_t p) : Re(p), Im(p) {}
};

void Mul(TCx& out, const TCx& a, const TCx& b)
{
    const mpfr_prec_t p = out.Re.Precision();
    TMpfr t1(p), t2(p), t3(p), t4(p);
    mpfr_mul(t1.Get(), a.Re.Get(), b.Re.Get(), MPFR_RNDN);
    mpfr_mul(t2.Get(), a.Im.Get(), b.Im.Get(), MPFR_RNDN);
    mpfr_mul(t3.Get(), a.Re.Get(), b.Im.Get(), MPFR_RNDN);
    mpfr_mul(t4.Get(), a.Im.Get(), b.Re.Get(), MPFR_RNDN);
    mpfr_sub(out.Re.Get(), t1.Get(), t2.Get(), MPFR_RNDN);
    mpfr_add(out.Im.Get(), t3.Get(), t4.Get(), MPFR_RNDN);
}

// The most repelling fixed point of z^P + c to p bits: a point of the
// Julia set around which it looks alike at every depth.
TCx RepellingFixedPoint(int power, TLd c, mpfr_prec_t p)
{
    TLd best{0.0L, 0.0L};
    long double bestMultiplier = 0.0L;
    for (int k = 0; k < power + 2; ++k) {
        TLd z = std::polar(1.3L, 0.7L + 6.2831853L * k / (power + 2));
        for (int i = 0; i < 200; ++i)
            z -= (std::pow(z, power) - z + c) / (static_cast<long double>(power) * std::pow(z, power - 1) - 1.0L);
        const long double multiplier = std::abs(static_cast<long double>(power) * std::pow(z, power - 1));
        if (std::abs(std::pow(z, power) - z + c) < 1e-15L && multiplier > bestMultiplier) {
            best = z;
            bestMultiplier = multiplier;
        }
    }
    EXPECT_GT(bestMultiplier, 1.5L);
    TCx z(p), f(p), d(p), t(p);
    mpfr_set_ld(z.Re.Get(), best.real(), MPFR_RNDN);
    mpfr_set_ld(z.Im.Get(), best.imag(), MPFR_RNDN);
    TMpfr n(p), q(p), r(p);
    for (int i = 0; i < 14; ++i) {  // the digits double with each step
        // f = z^P - z + c, d = P z^(P-1) - 1
        mpfr_set(t.Re.Get(), z.Re.Get(), MPFR_RNDN);
        mpfr_set(t.Im.Get(), z.Im.Get(), MPFR_RNDN);
        for (int k = 1; k < power - 1; ++k) Mul(t, t, z);  // t = z^(P-1)
        Mul(f, t, z);
        mpfr_sub(f.Re.Get(), f.Re.Get(), z.Re.Get(), MPFR_RNDN);
        mpfr_sub(f.Im.Get(), f.Im.Get(), z.Im.Get(), MPFR_RNDN);
        mpfr_add(f.Re.Get(), f.Re.Get(), TMpfr(64, c.real()).Get(), MPFR_RNDN);
        mpfr_add(f.Im.Get(), f.Im.Get(), TMpfr(64, c.imag()).Get(), MPFR_RNDN);
        mpfr_mul_ui(d.Re.Get(), t.Re.Get(), power, MPFR_RNDN);
        mpfr_mul_ui(d.Im.Get(), t.Im.Get(), power, MPFR_RNDN);
        mpfr_sub_ui(d.Re.Get(), d.Re.Get(), 1, MPFR_RNDN);
        // z -= f / d = f conj(d) / |d|^2
        mpfr_sqr(n.Get(), d.Re.Get(), MPFR_RNDN);
        mpfr_sqr(q.Get(), d.Im.Get(), MPFR_RNDN);
        mpfr_add(n.Get(), n.Get(), q.Get(), MPFR_RNDN);
        mpfr_neg(d.Im.Get(), d.Im.Get(), MPFR_RNDN);
        Mul(t, f, d);
        mpfr_div(q.Get(), t.Re.Get(), n.Get(), MPFR_RNDN);
        mpfr_div(r.Get(), t.Im.Get(), n.Get(), MPFR_RNDN);
        mpfr_sub(z.Re.Get(), z.Re.Get(), q.Get(), MPFR_RNDN);
        mpfr_sub(z.Im.Get(), z.Im.Get(), r.Get(), MPFR_RNDN);
    }
    return z;
}

// The direct iteration of z_0 in MPFR: k - 1 for the first k in
// 1 .. limit + 1 with |z_k|^2 > 4, else 0.
uint32_t TrueJuliaCount(int power, const TMpfr& re, const TMpfr& im, TLd c, int32_t maxIter)
{
    TOrbitStart start;
    start.Power = power;
    start.StartRe = re;
    start.StartIm = im;
    start.AddRe = TMpfr(64, c.real());
    start.AddIm = TMpfr(64, c.imag());
    start.Steps = int64_t(maxIter) + 1;
    const TReferenceOrbit orbit = ComputeOrbit(start);
    return orbit.Escaped ? uint32_t(orbit.M() - 1) : 0;
}

int TruthScale()
{
    const char* text = std::getenv("SPIRELLE_TRUTH_SCALE");
    const int k = text ? std::atoi(text) : 1;
    return k >= 1 ? k : 1;
}

struct TJuliaResult {
    int Pixels = 0;
    int Wrong = 0;
    int WrongBla = 0;
    int WrongUnrebased = 0;
    int WrongContinued = 0;
    int WrongPrecise = 0;  // followed with more bits from the start
    int Critical = 0;      // pixels that went over to the critical orbit
    std::set<uint32_t> Counts;
};

// A side x side view `width` across, centred `shift` widths beside the
// most repelling fixed point (and a third of a pixel off, so that no pixel
// sits on the fixed point, whose orbit is unstable in any rounding).
// sqrt(-c) for z^2 + c: a point that goes to the critical point in one step.
TCx PreimageOfCritical(TLd c, mpfr_prec_t p)
{
    // sqrt(x + iy) = sqrt((|w| + x) / 2) + i sign(y) sqrt((|w| - x) / 2)
    TMpfr x(p, -c.real()), y(p, -c.imag()), w(p), t(p);
    mpfr_hypot(w.Get(), x.Get(), y.Get(), MPFR_RNDN);
    TCx z(p);
    mpfr_add(t.Get(), w.Get(), x.Get(), MPFR_RNDN);
    mpfr_div_2ui(t.Get(), t.Get(), 1, MPFR_RNDN);
    mpfr_sqrt(z.Re.Get(), t.Get(), MPFR_RNDN);
    mpfr_sub(t.Get(), w.Get(), x.Get(), MPFR_RNDN);
    mpfr_div_2ui(t.Get(), t.Get(), 1, MPFR_RNDN);
    mpfr_sqrt(z.Im.Get(), t.Get(), MPFR_RNDN);
    if (c.imag() > 0.0L) mpfr_neg(z.Im.Get(), z.Im.Get(), MPFR_RNDN);
    return z;
}

enum class TCentre { FixedPoint, Critical, PreimageOfCritical };

TJuliaResult CheckJulia(const TJuliaCase& jc, long double width, int side, int32_t maxIter, TLd shift = {0.0L, 0.0L},
                        TCentre at = TCentre::FixedPoint)
{
    const long double h = width / side;
    // Where the pixels pass near 0 together the detail is as fine as a
    // pixel to the power P.
    const mpfr_prec_t truth =
        mpfr_prec_t(std::ceil(std::log2(1.0L / h)) * (at == TCentre::FixedPoint ? 1 : jc.Power)) + 160;
    const TCx fixed = at == TCentre::FixedPoint ? RepellingFixedPoint(jc.Power, jc.C, truth)
                      : at == TCentre::Critical ? TCx(truth)
                                                : PreimageOfCritical(jc.C, truth);
    TDeepView view;
    const mpfr_prec_t bits = CentrePrecision(width);
    view.CentreRe = TMpfr(bits);
    view.CentreIm = TMpfr(bits);
    mpfr_add(view.CentreRe.Get(), fixed.Re.Get(), TMpfr(64, shift.real() * width + h / 3).Get(), MPFR_RNDN);
    mpfr_add(view.CentreIm.Get(), fixed.Im.Get(), TMpfr(64, shift.imag() * width + h / 3).Get(), MPFR_RNDN);
    const long double half = width / 2;
    view.Offsets = TView{TComplex{-half, -half}, TComplex{half, -half}, TComplex{-half, half}};
    const TDeepFormula formula{jc.Power, true, TComplex{jc.C.real(), jc.C.imag()}};
    const auto job = std::const_pointer_cast<TDeepJob>(PrepareDeepJob(view, side, side, maxIter, formula));
    EXPECT_NE(job, nullptr);
    if (!job) return {};
    // The same job without its tables, and one of half the limit to carry
    // on from.
    auto plain = std::const_pointer_cast<TDeepJob>(
        PrepareDeepJob(view, side, side, maxIter, formula, {}, &job->ReferenceOffset));
    plain->Table.reset();
    plain->CriticalTable.reset();
    auto half_ = std::const_pointer_cast<TDeepJob>(
        PrepareDeepJob(view, side, side, maxIter / 2, formula, {}, &job->ReferenceOffset));
    half_->Table.reset();
    half_->CriticalTable.reset();
    const TViewDelta delta = ViewDelta(view.Offsets);
    TJuliaResult r;
    TMpfr re(truth), im(truth);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const TComplex offset = MapPixelInt(delta, view.Offsets.BottomLeft, side, side, x, y);
            mpfr_add(re.Get(), view.CentreRe.Get(), TMpfr(64, offset.Re).Get(), MPFR_RNDN);
            mpfr_add(im.Get(), view.CentreIm.Get(), TMpfr(64, offset.Im).Get(), MPFR_RNDN);
            const uint32_t count = TrueJuliaCount(jc.Power, re, im, jc.C, maxIter);
            ++r.Pixels;
            r.Counts.insert(count);
            TPerturbedState state;
            const uint32_t perturbed = DeepPixelRun(*plain, offset, state).Count;
            r.Wrong += perturbed != count ? 1 : 0;
            r.Critical += state.OnCritical ? 1 : 0;
            r.WrongBla += DeepPixelValue(*job, offset) != count ? 1 : 0;
            TPerturbedState carried;
            uint32_t continued = DeepPixelRun(*half_, offset, carried).Count;
            if (continued == 0) continued = DeepPixelRun(*plain, offset, carried).Count;
            r.WrongContinued += continued != count ? 1 : 0;
            const TComplex d0 = CSub(offset, job->ReferenceOffset);
            uint32_t unrebased = 0;
            switch (jc.Power) {
            case 3: unrebased = UnrebasedJuliaValue<3>(plain->Reference, d0, maxIter); break;
            case 4: unrebased = UnrebasedJuliaValue<4>(plain->Reference, d0, maxIter); break;
            default: unrebased = UnrebasedJuliaValue<2>(plain->Reference, d0, maxIter); break;
            }
            r.WrongUnrebased += unrebased != count ? 1 : 0;
            // With more bits from the start.
            const TJuliaOrbits orbits{&plain->Reference, nullptr, &plain->Critical, nullptr};
            const int64_t last = int64_t(maxIter) + 1;
            int64_t passes = 0;
            TPerturbedEnd precise;
            switch (jc.Power) {
            case 3: precise = perturbation_detail::PreciseRun<3, true, false>(orbits, d0, last, 0.0L, passes); break;
            case 4: precise = perturbation_detail::PreciseRun<4, true, false>(orbits, d0, last, 0.0L, passes); break;
            default: precise = perturbation_detail::PreciseRun<2, true, false>(orbits, d0, last, 0.0L, passes); break;
            }
            r.WrongPrecise += precise.Count != count ? 1 : 0;
        }
    return r;
}
}  // namespace

// Every pixel exact, with and without merged steps, at 1e-30, 1e-100 and
// 1e-1000 for each power and four constants; carrying on from half the
// limit gives the same counts. SPIRELLE_TRUTH_SCALE=k checks k x k times
// as many pixels and prints the table (a longer run).
TEST(DeepJulia, PerturbedCountsAreTheTrueCounts)
{
    struct TDepth {
        long double Width;
        int Side;
    };
    const TDepth depths[] = {{1e-30L, 12}, {1e-100L, 8}, {1e-1000L, 5}};
    constexpr int32_t kLimit = 4000;
    const int scale = TruthScale();
    int pixels = 0, wrong = 0, wrongBla = 0;
    for (const TJuliaCase& jc : Cases())
        for (const TDepth& d : depths) {
            SCOPED_TRACE(jc.Name);
            SCOPED_TRACE(double(std::log10(d.Width)));
            const TJuliaResult r = CheckJulia(jc, d.Width, d.Side * scale, kLimit);
            std::printf(
                "%-40s 1e%-6.0f %5d pixels, %3zu counts, %4d on V, %d wrong, %d wrong with merged steps, %d with more "
                "bits\n",
                jc.Name, double(std::log10(d.Width)), r.Pixels, r.Counts.size(), r.Critical, r.Wrong, r.WrongBla,
                r.WrongPrecise);
            EXPECT_EQ(r.WrongPrecise, 0);
            EXPECT_GE(r.Counts.size(), 4u) << "a view without detail shows nothing";
            EXPECT_EQ(r.WrongContinued, r.Wrong) << "carrying on is starting over";
            pixels += r.Pixels;
            wrong += r.Wrong;
            wrongBla += r.WrongBla;
            if (scale == 1) {
                EXPECT_EQ(r.Wrong, 0);
                EXPECT_EQ(r.WrongBla, 0);
            }
        }
    std::printf("all: %d pixels, %d wrong (%.3f %%), %d wrong with merged steps (%.3f %%)\n", pixels, wrong,
                100.0 * wrong / pixels, wrongBla, 100.0 * wrongBla / pixels);
    EXPECT_LE(wrong * 1000, pixels);
    EXPECT_LE(wrongBla * 1000, pixels);
}

// A reference that escapes early (the centre a little outside the set):
// the pixels that outlast it go on along the critical orbit. Without that
// they stop where the reference ends, and the test above would see it.
TEST(DeepJulia, PixelsGoOnAlongTheCriticalOrbit)
{
    const TJuliaCase rabbit = Cases()[0];
    const TJuliaResult r = CheckJulia(rabbit, 1e-40L, 16, 2000, TLd{0.3L, 0.0L});
    EXPECT_EQ(r.Wrong, 0);
    EXPECT_EQ(r.WrongBla, 0);
    EXPECT_EQ(r.WrongPrecise, 0);
    EXPECT_GT(r.Critical, r.Pixels / 4);
    EXPECT_GT(r.WrongUnrebased, r.Pixels / 20);
}

// Views whose pixels all pass near 0 together: around the critical point
// (the dendrite's 0 lies in the set) and around a point that maps onto it.
// The detail there is as fine as a pixel squared, and the orbits are
// computed with the bits of that detail.
TEST(DeepJulia, ViewsThatFoldAtTheCriticalPointAreExact)
{
    const TJuliaCase dendrite = Cases()[2];
    const struct {
        const char* name;
        long double width;
        TCentre at;
        TLd shift;
    } views[] = {
        {"at 0, 1e-30", 1e-30L, TCentre::Critical, {0.0L, 0.0L}},
        {"at 0, 1e-100", 1e-100L, TCentre::Critical, {0.0L, 0.0L}},
        {"a width beside 0, 1e-30", 1e-30L, TCentre::Critical, {1.0L, 0.0L}},
        {"at sqrt(-c), 1e-40", 1e-40L, TCentre::PreimageOfCritical, {0.0L, 0.0L}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const TJuliaResult r = CheckJulia(dendrite, v.width, 12, 4000, v.shift, v.at);
        EXPECT_GE(r.Counts.size(), 6u) << "a view without detail shows nothing";
        EXPECT_EQ(r.Wrong, 0) << r.Pixels << " pixels";
        EXPECT_EQ(r.WrongBla, 0) << r.Pixels << " pixels";
        EXPECT_EQ(r.WrongPrecise, 0) << r.Pixels << " pixels";
    }
}

// The job's progress rises through both orbits and their tables (the
// centre's half, the critical one's the other), and a stop in the second
// orbit ends the job.
TEST(DeepJulia, TheJobsProgressRisesThroughBothOrbitsAndHearsAStop)
{
    TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText("1.2763376235931174128808236587474213392346",
                             "-0.4797279843093951135928971542032256910485", 1e-30L, view, error))
        << error;
    const TDeepFormula rabbit{2, true, TComplex{-0.12256116687665361L, 0.74486176661974424L}};
    constexpr int32_t kLimit = 400000;  // the rabbit's critical orbit never escapes
    std::vector<int64_t> heard;
    ASSERT_NE(PrepareDeepJob(view, 8, 8, kLimit, rabbit,
                             [&](int64_t done) {
                                 heard.push_back(done);
                                 return true;
                             }),
              nullptr);
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), int64_t(kLimit) + 1);
    const auto stopped = PrepareDeepJob(view, 8, 8, kLimit, rabbit, [](int64_t done) { return done < kLimit * 3 / 4; });
    EXPECT_EQ(stopped, nullptr);
}
