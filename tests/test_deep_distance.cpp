// The distance estimate of deep pixels: z and its derivative tracked through
// perturbation, merged steps and rebases against the direct iteration of z
// and z' in MPFR, on views of the truth tables (Mandelbrot sets of two
// powers, a Julia set).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/DistanceEstimate.h"
#include "core/OrbitDistances.h"
#include "core/EscapeTime.h"
#include "core/View.h"
#include "deep/DeepImage.h"
#include "deep/DeepView.h"
#include "deep/Lanes.h"
#include "deep/Mpfr.h"
#include "tests/DeepPoints.h"

namespace {
struct TDistanceView {
    const char* Name;
    const char* Re;
    const char* Im;
    long double Width;
    int Power;
    bool Julia;
    TComplex JuliaC;
    int32_t MaxIter;
};

// One 80-bit pixel's orbit again in doubles, as OrbitDistances follows
// each of a column's pixels: false when the doubles' orbit leaves radius 2
// at another step than the count says.
template <int Power>
bool DoubleOrbitDistance(TComplex start, TComplex c, uint32_t count, long double h, bool julia, TComplex& out)
{
    double zr = double(start.Re), zi = double(start.Im), dr = julia ? double(h) : 0.0, di = 0.0;
    const double cr = double(c.Re), ci = double(c.Im), hd = julia ? 0.0 : double(h);
    double norm = 0.0;
    for (uint32_t i = 0; i <= count; ++i) {
        if (norm > 4.0) return false;
        DerivativeStep<Power>(zr, zi, dr, di, cr, ci, hd);
        norm = zr * zr + zi * zi;
    }
    if (!(norm > 4.0) || !std::isfinite(dr) || !std::isfinite(di)) return false;
    out = DirectedDistance<Power>(TComplex{zr, zi}, TComplex{dr, di}, c, h, julia);
    return true;
}

// The pixel's estimate alone: in doubles where the spacing allows and they
// escape at the loop's own step, else in 80 bits.
template <int Power>
TComplex OrbitDirectedDistance(TComplex start, TComplex c, uint32_t count, long double h, bool julia)
{
    TComplex de;
    if (h >= kDoubleOrbitSpacing && DoubleOrbitDistance<Power>(start, c, count, h, julia, de)) return de;
    return EightyBitDirectedDistance<Power>(start, c, count, h, julia);
}

// |z| ln|z| / |z'| / h from the direct iteration of the pixel in MPFR: z and
// z' (by c, or by z0 for a Julia set) to the first |z| > 2, then on to the
// smooth count's radius, as the loops do; 0 when the pixel never escapes.
double TrueDistance(const TDistanceView& v, const TDeepView& view, TComplex offset, long double h)
{
    const mpfr_prec_t p = mpfr_prec_t(std::ceil(std::log2(1.0L / h))) + 160;
    TMpfr cre(p), cim(p), zre(p), zim(p), dre(p), dim(p), t(p), u(p), nre(p), nim(p), norm(p), pr(p), pi(p);
    mpfr_set(cre.Get(), view.CentreRe.Get(), MPFR_RNDN);
    mpfr_set(cim.Get(), view.CentreIm.Get(), MPFR_RNDN);
    mpfr_add_d(cre.Get(), cre.Get(), 0.0, MPFR_RNDN);
    mpfr_set_ld(t.Get(), offset.Re, MPFR_RNDN);
    mpfr_add(cre.Get(), cre.Get(), t.Get(), MPFR_RNDN);
    mpfr_set_ld(t.Get(), offset.Im, MPFR_RNDN);
    mpfr_add(cim.Get(), cim.Get(), t.Get(), MPFR_RNDN);
    if (v.Julia) {
        mpfr_set(zre.Get(), cre.Get(), MPFR_RNDN);  // the pixel is z0
        mpfr_set(zim.Get(), cim.Get(), MPFR_RNDN);
        mpfr_set_ld(cre.Get(), v.JuliaC.Re, MPFR_RNDN);
        mpfr_set_ld(cim.Get(), v.JuliaC.Im, MPFR_RNDN);
        mpfr_set_ui(dre.Get(), 1, MPFR_RNDN);  // dz0 / dz0
    }
    bool escaped = false;
    for (int64_t k = 0; k <= int64_t(v.MaxIter) + 70; ++k) {
        mpfr_sqr(t.Get(), zre.Get(), MPFR_RNDN);
        mpfr_sqr(u.Get(), zim.Get(), MPFR_RNDN);
        mpfr_add(norm.Get(), t.Get(), u.Get(), MPFR_RNDN);
        if (!escaped && mpfr_cmp_ui(norm.Get(), 4) > 0) escaped = true;
        if (escaped && mpfr_cmp_d(norm.Get(), double(kSmoothRadius) * double(kSmoothRadius)) > 0) break;
        if (!escaped && k > v.MaxIter) return 0.0;
        // P z^(P-1): pr + i pi.
        mpfr_set_ui(pr.Get(), unsigned(v.Power), MPFR_RNDN);
        mpfr_set_ui(pi.Get(), 0, MPFR_RNDN);
        for (int j = 1; j < v.Power; ++j) {
            mpfr_mul(t.Get(), pr.Get(), zre.Get(), MPFR_RNDN);
            mpfr_mul(u.Get(), pi.Get(), zim.Get(), MPFR_RNDN);
            mpfr_sub(nre.Get(), t.Get(), u.Get(), MPFR_RNDN);
            mpfr_mul(t.Get(), pr.Get(), zim.Get(), MPFR_RNDN);
            mpfr_mul(u.Get(), pi.Get(), zre.Get(), MPFR_RNDN);
            mpfr_add(pi.Get(), t.Get(), u.Get(), MPFR_RNDN);
            mpfr_set(pr.Get(), nre.Get(), MPFR_RNDN);
        }
        // z' <- P z^(P-1) z' (+ 1)
        mpfr_mul(t.Get(), pr.Get(), dre.Get(), MPFR_RNDN);
        mpfr_mul(u.Get(), pi.Get(), dim.Get(), MPFR_RNDN);
        mpfr_sub(nre.Get(), t.Get(), u.Get(), MPFR_RNDN);
        mpfr_mul(t.Get(), pr.Get(), dim.Get(), MPFR_RNDN);
        mpfr_mul(u.Get(), pi.Get(), dre.Get(), MPFR_RNDN);
        mpfr_add(dim.Get(), t.Get(), u.Get(), MPFR_RNDN);
        mpfr_set(dre.Get(), nre.Get(), MPFR_RNDN);
        if (!v.Julia) mpfr_add_ui(dre.Get(), dre.Get(), 1, MPFR_RNDN);
        // z <- z^P + c, as z (z^(P-1)) with z^(P-1) = (P z^(P-1)) / P
        mpfr_div_ui(pr.Get(), pr.Get(), unsigned(v.Power), MPFR_RNDN);
        mpfr_div_ui(pi.Get(), pi.Get(), unsigned(v.Power), MPFR_RNDN);
        mpfr_mul(t.Get(), pr.Get(), zre.Get(), MPFR_RNDN);
        mpfr_mul(u.Get(), pi.Get(), zim.Get(), MPFR_RNDN);
        mpfr_sub(nre.Get(), t.Get(), u.Get(), MPFR_RNDN);
        mpfr_mul(t.Get(), pr.Get(), zim.Get(), MPFR_RNDN);
        mpfr_mul(u.Get(), pi.Get(), zre.Get(), MPFR_RNDN);
        mpfr_add(nim.Get(), t.Get(), u.Get(), MPFR_RNDN);
        mpfr_add(zre.Get(), nre.Get(), cre.Get(), MPFR_RNDN);
        mpfr_add(zim.Get(), nim.Get(), cim.Get(), MPFR_RNDN);
    }
    // |z| ln|z| / |z'| / h in long double: past radius 2 every value fits.
    const long double modulus = std::sqrt(mpfr_get_ld(norm.Get(), MPFR_RNDN));
    const long double length = std::hypot(mpfr_get_ld(dre.Get(), MPFR_RNDN) * h / h, mpfr_get_ld(dim.Get(), MPFR_RNDN));
    if (!(length > 0.0L)) return 0.0;
    // z' may lie beyond the 80-bit range at depth: divide in MPFR.
    mpfr_hypot(t.Get(), dre.Get(), dim.Get(), MPFR_RNDN);
    mpfr_set_ld(u.Get(), h, MPFR_RNDN);
    mpfr_mul(t.Get(), t.Get(), u.Get(), MPFR_RNDN);
    return double(modulus * std::log(modulus) / mpfr_get_ld(t.Get(), MPFR_RNDN));
}
}  // namespace

// Every escaped pixel's estimate within 1 % of the direct one (in practice
// far closer), and the same count as ever: tracking the derivative changes
// no step.
TEST(DeepDistance, TheEstimateFollowsTheDirectIteration)
{
    const TDistanceView views[] = {
        {"seahorse M(24,2) 1e-30", kSeahorseRe, kSeahorseIm, 1e-30L, 2, false, {}, 4000},
        {"c = i 1e-100", "0", "1", 1e-100L, 2, false, {}, 4000},
        {"c = i 1e-1000", "0", "1", 1e-1000L, 2, false, {}, 8000},
        {"z^3 Misiurewicz 1e-40", kMisiurewicz3Re, kMisiurewicz3Im, 1e-40L, 3, false, {}, 4000},
        {"period-31 minibrot's surroundings 1e-21", kNucleus31Re, kNucleus31Im, 1e-21L, 2, false, {}, 50000},
        {"rabbit Julia set 1e-50",
         "1.276337623593117412880823658747421339234640789911460120662767481488222009804476570293287749302860520086989",
         "-0.479727984309395113592897154203225691048521855072288622164477050757721163909786115119964183738000305226242",
         1e-50L, 2, true, MakeComplex(-0.12256116687665361L, 0.74486176661974424L), 4000},
    };
    constexpr int kSide = 12;
    for (const TDistanceView& v : views) {
        SCOPED_TRACE(v.Name);
        TDeepView view;
        std::string error;
        ASSERT_TRUE(DeepFromText(v.Re, v.Im, v.Width, view, error)) << error;
        const auto job = PrepareDeepJob(view, kSide, kSide, v.MaxIter, TDeepFormula{v.Power, v.Julia, v.JuliaC});
        ASSERT_NE(job, nullptr);
        const TViewDelta d = ViewDelta(job->Offsets);
        const long double h = CHypot(d.dx) / kSide;
        int escaped = 0;
        double worst = 0.0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // A third of a pixel off the grid, as in the truth tables: no
                // pixel on a Misiurewicz point, whose own orbit is exact in
                // MPFR and unstable in any rounding.
                const TComplex offset =
                    CAdd(MapPixelInt(d, job->Offsets.BottomLeft, kSide, kSide, x, y), TComplex{h / 3, h / 3});
                TPerturbedState plain, tracked;
                const TPerturbedEnd a = DeepPixelRun(*job, offset, plain);
                const TPerturbedEnd b = DeepPixelRunFromReference(*job, CSub(offset, job->ReferenceOffset), tracked, h);
                ASSERT_EQ(a.Count, b.Count);
                ASSERT_EQ(a.Escaped, b.Escaped);
                if (!b.Escaped) continue;
                ++escaped;
                const double ours = DeepDistance(*job, offset, b.Z, b.Derivative, h);
                const double truth = TrueDistance(v, view, offset, h);
                ASSERT_GT(truth, 0.0) << x << " " << y;
                worst = std::max(worst, std::fabs(ours / truth - 1.0));
            }
        EXPECT_GT(escaped, kSide * kSide / 4);
        EXPECT_LE(worst, 0.01);
        std::printf("%s: %d escaped, largest relative difference %.2e\n", v.Name, escaped, worst);
    }
}

// The lanes track the derivative in doubles: their estimates are the 80-bit
// loop's within 1e-6 (far below what 1 % asks), on both instruction sets
// with the same bits, and their counts and end points those of the lanes
// without it.
TEST(DeepDistance, TheLanesTrackItAsTheEightyBitLoopDoes)
{
    const TDistanceView views[] = {
        {"seahorse M(24,2) 1e-30", kSeahorseRe, kSeahorseIm, 1e-30L, 2, false, {}, 4000},
        {"z^3 Misiurewicz 1e-40", kMisiurewicz3Re, kMisiurewicz3Im, 1e-40L, 3, false, {}, 4000},
        {"z^4 Misiurewicz 1e-60", kMisiurewicz4Re, kMisiurewicz4Im, 1e-60L, 4, false, {}, 4000},
        {"period-31 minibrot's surroundings 1e-21", kNucleus31Re, kNucleus31Im, 1e-21L, 2, false, {}, 50000},
        {"rabbit Julia set 1e-50",
         "1.276337623593117412880823658747421339234640789911460120662767481488222009804476570293287749302860520086989",
         "-0.479727984309395113592897154203225691048521855072288622164477050757721163909786115119964183738000305226242",
         1e-50L, 2, true, MakeComplex(-0.12256116687665361L, 0.74486176661974424L), 4000},
    };
    constexpr int kSide = 20;
    for (const TDistanceView& v : views) {
        SCOPED_TRACE(v.Name);
        TDeepView view;
        std::string error;
        ASSERT_TRUE(DeepFromText(v.Re, v.Im, v.Width, view, error)) << error;
        const auto job = PrepareDeepJob(view, kSide, kSide, v.MaxIter, TDeepFormula{v.Power, v.Julia, v.JuliaC});
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(job->Lanes);
        const TViewDelta d = ViewDelta(job->Offsets);
        const long double h = CHypot(d.dx) / kSide;
        std::vector<TLanePixel> plain, base, avx, extended;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const TComplex offset =
                    CAdd(MapPixelInt(d, job->Offsets.BottomLeft, kSide, kSide, x, y), TComplex{h / 3, h / 3});
                plain.push_back(TLanePixel{CSub(offset, job->ReferenceOffset), {}, {}, false});
            }
        base = avx = extended = plain;
        DeepPixelsRun(*job, plain, {}, TDeepPath::Lanes, TLaneSet::Base);
        DeepPixelsRun(*job, base, {}, TDeepPath::Lanes, TLaneSet::Base, h);
        if (HasAvxLanes()) DeepPixelsRun(*job, avx, {}, TDeepPath::Lanes, TLaneSet::Avx, h);
        DeepPixelsRun(*job, extended, {}, TDeepPath::Extended, TLaneSet::Best, h);
        int escaped = 0;
        double worst = 0.0;
        for (size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(base[i].End.Count, plain[i].End.Count) << i;
            ASSERT_EQ(base[i].End.Z.Re, plain[i].End.Z.Re) << i;
            ASSERT_EQ(base[i].End.Count, extended[i].End.Count) << i;
            if (HasAvxLanes()) {
                EXPECT_EQ(avx[i].End.Derivative.Re, base[i].End.Derivative.Re) << i;
                EXPECT_EQ(avx[i].End.Derivative.Im, base[i].End.Derivative.Im) << i;
            }
            if (!base[i].End.Escaped) continue;
            ++escaped;
            const TComplex offset = CAdd(base[i].Dc, job->ReferenceOffset);
            const double lanes = DeepDistance(*job, offset, base[i].End.Z, base[i].End.Derivative, h);
            const double eighty = DeepDistance(*job, offset, extended[i].End.Z, extended[i].End.Derivative, h);
            worst = std::max(worst, std::fabs(lanes / eighty - 1.0));
        }
        EXPECT_GT(escaped, kSide * kSide / 4);
        EXPECT_LE(worst, 1e-6);
        std::printf("%s: %d escaped, lanes against 80 bits %.2e\n", v.Name, escaped, worst);
    }
}

// The 80-bit loop's pixels: their orbits again with the derivative, a
// column at once (in doubles where the spacing allows: the seahorse valley
// and the Julia set; in 80 bits for z^3's), against the direct MPFR
// iteration; each the same bits as the pixel's orbit alone.
TEST(DeepDistance, EightyBitPixelsFollowTheDirectIteration)
{
    const TDistanceView views[] = {
        {"seahorse valley 1e-6", "-0.7453", "0.1127", 1e-6L, 2, false, {}, 5000},
        {"z^3 Misiurewicz 1e-9", kMisiurewicz3Re, kMisiurewicz3Im, 1e-9L, 3, false, {}, 5000},
        {"rabbit Julia set 1e-5", "1.2763376235931174", "-0.47972798430939511", 1e-5L, 2, true,
         MakeComplex(-0.12256116687665361L, 0.74486176661974424L), 5000},
    };
    constexpr int kSide = 16;
    for (const TDistanceView& v : views) {
        SCOPED_TRACE(v.Name);
        TDeepView view;
        std::string error;
        ASSERT_TRUE(DeepFromText(v.Re, v.Im, v.Width, view, error)) << error;
        const TComplex centre{view.CentreRe.ToLongDouble(), view.CentreIm.ToLongDouble()};
        const TViewDelta d = ViewDelta(view.Offsets);
        const long double h = CHypot(d.dx) / kSide;
        std::vector<TOrbitPixel> pixels;
        std::vector<double> truths;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const TComplex offset =
                    CAdd(MapPixelInt(d, view.Offsets.BottomLeft, kSide, kSide, x, y), TComplex{h / 3, h / 3});
                const TComplex point = CAdd(centre, offset);
                uint32_t count = 0;
                switch (v.Power) {
                case 3: count = escape_detail::Iterate<3, false>(MakeComplex(0.0L, 0.0L), point, v.MaxIter); break;
                default:
                    count = v.Julia ? escape_detail::Iterate<2, false>(point, v.JuliaC, v.MaxIter)
                                    : escape_detail::Iterate<2, false>(MakeComplex(0.0L, 0.0L), point, v.MaxIter);
                }
                if (count == 0) continue;
                pixels.push_back(
                    TOrbitPixel{v.Julia ? point : MakeComplex(0.0L, 0.0L), v.Julia ? v.JuliaC : point, count});
                // The truth of the pixel's own 80-bit point.
                truths.push_back(TrueDistance(v, view, CSub(point, centre), h));
                ASSERT_GT(truths.back(), 0.0);
            }
        std::vector<TComplex> estimates(pixels.size());
        if (v.Power == 3) OrbitDistances<3>(pixels.data(), pixels.size(), h, false, estimates.data());
        else OrbitDistances<2>(pixels.data(), pixels.size(), h, v.Julia, estimates.data());
        const int escaped = int(pixels.size());
        double worst = 0.0;
        for (int k = 0; k < escaped; ++k) {
            const TOrbitPixel& p = pixels[k];
            const TComplex alone = v.Power == 3 ? OrbitDirectedDistance<3>(p.Start, p.C, p.Count, h, false)
                                                : OrbitDirectedDistance<2>(p.Start, p.C, p.Count, h, v.Julia);
            ASSERT_EQ(estimates[k].Re, alone.Re) << k;
            ASSERT_EQ(estimates[k].Im, alone.Im) << k;
            worst = std::max(worst, std::fabs(double(CHypot(estimates[k])) / truths[k] - 1.0));
        }
        EXPECT_GT(escaped, kSide * kSide / 4);
        EXPECT_LE(worst, 0.01);
        std::printf("%s: %d escaped, largest relative difference %.2e\n", v.Name, escaped, worst);
    }
}

// A pixel whose doubles' orbit leaves radius 2 at another step than the
// count given (here: counts one short and one long of the orbit's own)
// takes the 80-bit orbit, whichever lane it runs in and whatever its
// neighbours; z^4 and a Julia set of z^3 among them.
TEST(DeepDistance, AnOrbitThatEscapesAtAnotherStepTakesEightyBits)
{
    const long double h = 1e-6L;
    std::vector<TOrbitPixel> pixels;
    std::vector<bool> shifted;
    // Points across the edge of the z^4 set, those that escape after a few
    // steps at least.
    for (int k = 0, j = 0; k < 40 && j < 4000; ++j) {
        const TComplex c{-0.9L + 0.0007L * j, 0.5L - 0.0001L * j};
        const uint32_t count = escape_detail::Iterate<4, false>(MakeComplex(0.0L, 0.0L), c, 100000);
        if (count < 4) continue;
        const int shift = k % 3 == 0 ? -1 : k % 3 == 1 ? 0 : 1;
        pixels.push_back(TOrbitPixel{MakeComplex(0.0L, 0.0L), c, uint32_t(int(count) + shift)});
        shifted.push_back(shift != 0);
        ++k;
    }
    ASSERT_EQ(pixels.size(), 40u);
    std::vector<TComplex> estimates(pixels.size());
    OrbitDistances<4>(pixels.data(), pixels.size(), h, false, estimates.data());
    for (size_t k = 0; k < pixels.size(); ++k) {
        const TOrbitPixel& p = pixels[k];
        TComplex doubles;
        const bool inDoubles = DoubleOrbitDistance<4>(p.Start, p.C, p.Count, h, false, doubles);
        EXPECT_EQ(inDoubles, !shifted[k]) << k;
        const TComplex want = inDoubles ? doubles : EightyBitDirectedDistance<4>(p.Start, p.C, p.Count, h, false);
        EXPECT_EQ(estimates[k].Re, want.Re) << k;
        EXPECT_EQ(estimates[k].Im, want.Im) << k;
    }
    // A Julia set, its spacing below the doubles' smallest: 80 bits alone.
    const TComplex jc{0.5575728429596319L, 0.5403468153148777L};
    TComplex start{};
    uint32_t count = 0;
    for (int j = 0; j < 4000 && count < 4; ++j) {
        start = TComplex{0.2L + 0.0005L * j, 0.9L};
        count = escape_detail::Iterate<3, false>(start, jc, 100000);
    }
    ASSERT_GE(count, 4u);
    const TOrbitPixel julia{start, jc, count};
    TComplex estimate;
    OrbitDistances<3>(&julia, 1, kDoubleOrbitSpacing / 2, true, &estimate);
    const TComplex want = EightyBitDirectedDistance<3>(start, jc, count, kDoubleOrbitSpacing / 2, true);
    EXPECT_EQ(estimate.Re, want.Re);
    EXPECT_EQ(estimate.Im, want.Im);
}
