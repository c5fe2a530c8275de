// The frames of a zoom: widths by one factor from the first to the target,
// the target's centre and angle in every frame, 80-bit before the wall and
// deep past it with the target's precision, and one orbit cut for all of
// them. Qt-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "DeepPoints.h"
#include "core/ZoomMath.h"
#include "deep/DeepView.h"
#include "deep/OrbitCache.h"
#include "image/TypedView.h"
#include "image/ViewDepth.h"
#include "image/ViewSize.h"
#include "image/ZoomFrames.h"

namespace {
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
bool SameView(const TView& a, const TView& b)
{
    for (const auto& [x, y] : {std::pair{a.BottomLeft, b.BottomLeft}, std::pair{a.BottomRight, b.BottomRight},
                               std::pair{a.TopLeft, b.TopLeft}})
        if (!SameBits(x.Re, y.Re) || !SameBits(x.Im, y.Im)) return false;
    return true;
}
long double Height(const TView& v) { return CHypot(CSub(v.TopLeft, v.BottomLeft)); }

TZoom SeahorseZoom(int32_t frames, long double width)
{
    TZoom zoom;
    std::string error;
    EXPECT_TRUE(TypedView(TViewKind::Manderu, kSeahorseRe, kSeahorseIm, {-0.7756837680090538L, 0.1364673682946901L},
                          width, 320, 180, zoom.Target, error))
        << error;
    zoom.FromWidth = 2.7L;
    zoom.Frames = frames;
    return zoom;
}
}  // namespace

TEST(ZoomFrames, WidthsShrinkByOneFactorAndTheEndsAreExact)
{
    EXPECT_TRUE(SameBits(ZoomFrameWidth(2.7L, 1e-50L, 120, 0), 2.7L));
    EXPECT_TRUE(SameBits(ZoomFrameWidth(2.7L, 1e-50L, 120, 119), 1e-50L));
    EXPECT_TRUE(SameBits(ZoomFrameWidth(4.0L, 1e-4900L, 2, 1), 1e-4900L));
    // Halfway down in the logarithm, and the same ratio from frame to frame.
    EXPECT_NEAR(std::log10(ZoomFrameWidth(1.0L, 1e-100L, 101, 50)), -50.0L, 1e-15L);
    const long double r1 = ZoomFrameWidth(3.0L, 1e-30L, 61, 11) / ZoomFrameWidth(3.0L, 1e-30L, 61, 10);
    const long double r2 = ZoomFrameWidth(3.0L, 1e-30L, 61, 51) / ZoomFrameWidth(3.0L, 1e-30L, 61, 50);
    EXPECT_NEAR(r1 / r2, 1.0L, 1e-15L);
}

// Every easing leaves the ends exact and never turns back; an eased end
// starts (or stops) gently: its step in log width at most 0.3 of the
// largest, the largest no more than the span allows (1 / (1 - span / 2),
// or / (1 - span) eased at both ends, of the mean).
TEST(ZoomFrames, EasedPacesStartAndEndGentlyAndKeepTheEndsExact)
{
    const struct {
        TZoomEase ease;
        bool gentleStart, gentleEnd;
        long double peak;  // the largest step over the mean
    } cases[] = {
        {TZoomEase::None, false, false, 1.0L},
        {TZoomEase::In, true, false, 1.0L / (1.0L - kEaseSpan / 2)},
        {TZoomEase::Out, false, true, 1.0L / (1.0L - kEaseSpan / 2)},
        {TZoomEase::Both, true, true, 1.0L / (1.0L - kEaseSpan)},
    };
    for (const auto& c : cases)
        for (const int32_t n : {3, 10, 50, 601}) {
            SCOPED_TRACE(int(c.ease) * 1000 + n);
            const long double w0 = 2.7L, w = 1e-50L;
            EXPECT_TRUE(SameBits(ZoomFrameWidth(w0, w, n, 0, c.ease), w0));
            EXPECT_TRUE(SameBits(ZoomFrameWidth(w0, w, n, n - 1, c.ease), w));
            std::vector<long double> steps;
            for (int32_t k = 1; k < n; ++k)
                steps.push_back(std::log(ZoomFrameWidth(w0, w, n, k - 1, c.ease)) -
                                std::log(ZoomFrameWidth(w0, w, n, k, c.ease)));
            const long double largest = *std::max_element(steps.begin(), steps.end());
            const long double mean = (std::log(w0) - std::log(w)) / (n - 1);
            for (const long double step : steps) EXPECT_GT(step, 0.0L);
            if (n < 10) continue;  // too few frames to ease
            if (c.gentleStart) EXPECT_LE(steps.front(), 0.3L * largest);
            if (c.gentleEnd) EXPECT_LE(steps.back(), 0.3L * largest);
            if (!c.gentleStart && !c.gentleEnd) EXPECT_NEAR(steps.front() / largest, 1.0L, 1e-12L);
            EXPECT_LE(largest / mean, c.peak * (1.0L + 1e-9L));
            if (n > 100) EXPECT_NEAR(largest / mean, c.peak, 0.01L);
        }
    // The progress is continuous where the eased spans end.
    for (const TZoomEase ease : {TZoomEase::In, TZoomEase::Out, TZoomEase::Both})
        for (const long double t : {kEaseSpan, 1.0L - kEaseSpan}) {
            EXPECT_NEAR(ZoomProgress(ease, t - 1e-12L), ZoomProgress(ease, t + 1e-12L), 1e-10L);
        }
}

// A speed in doublings a second: doublings / speed seconds of frames.
TEST(ZoomFrames, ASpeedGivesTheFramesOfItsLength)
{
    EXPECT_EQ(ZoomFramesForSpeed(20.0L, 4.0L, 10), 50);
    EXPECT_EQ(ZoomFramesForSpeed(ZoomDoublings(2.7L, 1e-50L), 3.0L, 30), 1675);  // 167.5 doublings
    EXPECT_EQ(ZoomFramesForSpeed(0.01L, 3.0L, 30), 2);                           // never fewer than two
    EXPECT_EQ(ZoomDoublings(1.0L, 0x1p-20L), 20.0L);
    // The held frames are the target's.
    TZoom zoom = SeahorseZoom(60, 1e-30L);
    zoom.HoldFrames = 10;
    zoom.Ease = TZoomEase::Both;
    TSavedView target, held, before;
    std::string error;
    ASSERT_TRUE(ZoomFrameView(zoom, 49, target, error)) << error;
    ASSERT_TRUE(ZoomFrameView(zoom, 59, held, error)) << error;
    ASSERT_TRUE(ZoomFrameView(zoom, 48, before, error)) << error;
    EXPECT_EQ(WriteSavedView(target), WriteSavedView(held));
    EXPECT_NE(WriteSavedView(target), WriteSavedView(before));
    EXPECT_TRUE(SameBits(ViewWidth(target.View), ViewWidth(zoom.Target.View)));
    zoom.HoldFrames = 59;
    EXPECT_FALSE(CheckZoom(zoom, error));
    EXPECT_EQ(error, "ズームには止めるコマのほかに 2 コマ以上が要ります");
}

// From the home width to a typed point at 1e-30: every frame centred on the
// target, 80-bit up to the wall and deep past it, the deep ones keeping the
// target's centre at the target's precision; the last frame is the target.
TEST(ZoomFrames, FramesCentreOnTheTargetAndTurnDeepAtTheWall)
{
    const TZoom zoom = SeahorseZoom(60, 1e-30L);
    std::string error;
    ASSERT_TRUE(CheckZoom(zoom, error)) << error;
    const mpfr_prec_t targetBits = CentrePrecision(1e-30L);
    int firstDeep = -1;
    for (int32_t k = 0; k < zoom.Frames; ++k) {
        SCOPED_TRACE(k);
        TSavedView f;
        ASSERT_TRUE(ZoomFrameView(zoom, k, f, error)) << error;
        EXPECT_EQ(f.Width, 320);
        EXPECT_EQ(f.Height, 180);
        EXPECT_FALSE(f.HasSelection);
        const long double width = ZoomFrameWidth(2.7L, 1e-30L, 60, k);
        // 80-bit corners round to units in the last place of the centre.
        EXPECT_NEAR(ViewWidth(f.View), width, width * 1e-15L + 1e-18L);
        EXPECT_NEAR(Height(f.View), width * 0.5625L, width * 1e-15L + 1e-18L);
        if (!f.Deep) {
            EXPECT_EQ(firstDeep, -1) << "80-bit after deep";
            EXPECT_FALSE(PastTheWall(f.View, 320));
            const TComplex centre = CAdd(f.View.BottomRight, f.View.TopLeft);
            EXPECT_NEAR(centre.Re * 0.5L, -0.7756837680090538L, width * 1e-12L);
            EXPECT_NEAR(centre.Im * 0.5L, 0.1364673682946901L, width * 1e-12L);
            EXPECT_EQ(f.MaxIter, ComputeMaxIter(f.View, 320, 180));
            continue;
        }
        if (firstDeep < 0) firstDeep = k;
        // Its 80-bit corners would be past the wall: the one rule.
        const TComplex c{-0.7756837680090537975L, 0.1364673682946901247L};
        EXPECT_TRUE(
            PastTheWall(TView{CAdd(c, f.View.BottomLeft), CAdd(c, f.View.BottomRight), CAdd(c, f.View.TopLeft)}, 320));
        TDeepView deep;
        ASSERT_TRUE(DeepCentreFromText(f.CentreRe, f.CentreIm, f.View, deep, error, f.CentreBits)) << error;
        EXPECT_EQ(ViewPrecision(deep), targetBits);
        EXPECT_EQ(f.CentreBits, k == zoom.Frames - 1 ? 0 : int32_t(targetBits));
        EXPECT_EQ(f.CentreRe, zoom.Target.CentreRe);
        EXPECT_EQ(f.MaxIter, ComputeMaxIter(f.View, 320, 180));  // a typed target: the rule's, frame by frame
        EXPECT_EQ(f.Coloring.Mode, zoom.Target.Coloring.Mode);
    }
    // 2.7 down to about 1e-16 in 60 frames from 2.7 to 1e-30.
    EXPECT_GT(firstDeep, 25);
    EXPECT_LT(firstDeep, 40);
    TSavedView last;
    ASSERT_TRUE(ZoomFrameView(zoom, zoom.Frames - 1, last, error));
    EXPECT_TRUE(SameView(last.View, zoom.Target.View));
    EXPECT_EQ(ZoomDeepestLimit(zoom), last.MaxIter);

    // A saved deep target keeps its limit in every deep frame; a given one wins.
    TZoom saved = zoom;
    saved.Target.AutoLimit = false;
    saved.Target.MaxIter = 123456;
    TSavedView f;
    ASSERT_TRUE(ZoomFrameView(saved, 45, f, error));
    EXPECT_EQ(f.MaxIter, 123456);
    saved.DeepMaxIter = 7777;
    ASSERT_TRUE(ZoomFrameView(saved, 45, f, error));
    EXPECT_EQ(f.MaxIter, 7777);
    ASSERT_TRUE(ZoomFrameView(saved, 0, f, error));
    EXPECT_FALSE(f.Deep);
    EXPECT_EQ(f.MaxIter, ComputeMaxIter(f.View, 320, 180));

    // A target computed in rounds: every deep frame goes through them (the
    // limit never falls), an 80-bit one has none, a given limit drops them.
    TZoom rounds = zoom;
    rounds.Target.AutoLimit = false;
    rounds.Target.Rounds = {65535, 131070, 262140};
    rounds.Target.MaxIter = 262140;
    for (const int32_t k : {firstDeep, 45, zoom.Frames - 1}) {
        ASSERT_TRUE(ZoomFrameView(rounds, k, f, error));
        EXPECT_EQ(f.Rounds, rounds.Target.Rounds) << k;
        EXPECT_EQ(f.MaxIter, 262140) << k;
    }
    EXPECT_EQ(ZoomDeepestLimit(rounds), 262140);
    ASSERT_TRUE(ZoomFrameView(rounds, 0, f, error));
    EXPECT_TRUE(f.Rounds.empty());
    rounds.DeepMaxIter = 7777;
    ASSERT_TRUE(ZoomFrameView(rounds, 45, f, error));
    EXPECT_TRUE(f.Rounds.empty());
    EXPECT_EQ(f.MaxIter, 7777);
}

// A turned 80-bit target: every frame has its centre and its angle.
TEST(ZoomFrames, ATurnedTargetKeepsItsAngle)
{
    TZoom zoom;
    zoom.Target.Kind = TViewKind::Julia;
    zoom.Target.Width = 64;
    zoom.Target.Height = 48;
    // 1e-6 across, turned by atan(3/4), 48/64 of that tall.
    const TComplex c{0.25L, -0.5L}, dx{0.8e-6L, 0.6e-6L}, dy{-0.45e-6L, 0.6e-6L};
    const TComplex bl{c.Re - (dx.Re + dy.Re) / 2, c.Im - (dx.Im + dy.Im) / 2};
    zoom.Target.View = TView{bl, CAdd(bl, dx), CAdd(bl, dy)};
    zoom.FromWidth = 3.0L;
    zoom.Frames = 5;
    std::string error;
    ASSERT_TRUE(CheckZoom(zoom, error)) << error;
    for (int32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        TSavedView f;
        ASSERT_TRUE(ZoomFrameView(zoom, k, f, error)) << error;
        EXPECT_FALSE(f.Deep);
        const TViewDelta d = ViewDelta(f.View);
        EXPECT_NEAR(std::atan2(d.dx.Im, d.dx.Re), std::atan2(0.6L, 0.8L), 1e-12L);
        EXPECT_NEAR(std::atan2(d.dy.Im, d.dy.Re), std::atan2(0.6L, -0.45L), 1e-12L);
        const TComplex centre = CAdd(f.View.BottomRight, f.View.TopLeft);
        EXPECT_NEAR(centre.Re * 0.5L, 0.25L, 1e-15L);
        EXPECT_NEAR(centre.Im * 0.5L, -0.5L, 1e-15L);
        EXPECT_NEAR(ViewWidth(f.View), ZoomFrameWidth(3.0L, 1e-6L, 5, k), 1e-15L);
    }
}

TEST(ZoomFrames, ImpossibleZoomsAreRefused)
{
    TZoom zoom = SeahorseZoom(10, 1e-30L);
    std::string error;
    zoom.Frames = 1;
    EXPECT_FALSE(CheckZoom(zoom, error));
    EXPECT_EQ(error, "ズームには 2 コマ以上が要ります");
    zoom.Frames = 10;
    for (long double from : {1e-31L, 1e-30L, 2e6L}) {
        zoom.FromWidth = from;
        EXPECT_FALSE(CheckZoom(zoom, error));
        EXPECT_EQ(error, "最初のコマの幅は目標の幅より大きく 1e6 までにしてください");
    }
}

// Another size keeps the centre and the horizontal span, makes the pixels
// square, and keeps a selection where it was in the plane; the same aspect
// keeps the corners bit for bit.
TEST(ZoomFrames, AViewAtAnotherSize)
{
    TSavedView v;
    v.Width = v.Height = 200;
    v.View = CentredView({-0.5L, 0.25L}, 1.0L);
    v.HasSelection = true;
    v.Selection = TSelection{150.0L, 50.0L, 20.0L, 0.3L};
    const TView before = v.View;
    TSavedView same = v;
    ResizeView(same, 400, 400);
    EXPECT_TRUE(SameView(same.View, before));
    EXPECT_EQ(same.Selection.X, 300.0L);
    EXPECT_EQ(same.Selection.Size, 40.0L);

    ResizeView(v, 640, 360);
    EXPECT_EQ(v.Width, 640);
    EXPECT_EQ(v.Height, 360);
    EXPECT_EQ(ViewWidth(v.View), 1.0L);
    EXPECT_NEAR(Height(v.View), 0.5625L, 1e-18L);
    const TComplex centre = CAdd(v.View.BottomRight, v.View.TopLeft);
    EXPECT_NEAR(centre.Re * 0.5L, -0.5L, 1e-18L);
    EXPECT_NEAR(centre.Im * 0.5L, 0.25L, 1e-18L);
    // The square's centre was at (+0.25, +0.25) from the view's centre: so it stays.
    const TComplex at = PixelToPlaneOf(v.View, 640, 360, v.Selection.X, v.Selection.Y);
    EXPECT_NEAR(at.Re, -0.25L, 1e-15L);
    EXPECT_NEAR(at.Im, 0.5L, 1e-15L);
    EXPECT_NEAR(v.Selection.Size, 64.0L, 1e-15L);
    EXPECT_EQ(v.Selection.Angle, 0.3L);

    // A typed rectangle: the square's bits when square.
    EXPECT_TRUE(SameView(CentredRect({0.1L, 0.2L}, 0.3L, 50, 50), CentredView({0.1L, 0.2L}, 0.3L)));
    EXPECT_NEAR(Height(CentredRect({0.1L, 0.2L}, 0.3L, 1920, 1080)), 0.16875L, 1e-18L);
}

// One orbit computed as far as the deepest frame needs serves the shorter
// ones: each cut equals the orbit computed for it alone, bit for bit,
// escaped or not.
TEST(ZoomFrames, OneOrbitCutServesEveryLimit)
{
    for (const auto& [re, im] : {std::pair{kSeahorseRe, kSeahorseIm}, std::pair{"0.26", "0.0015"}}) {
        SCOPED_TRACE(re);
        TOrbitStart start;
        start.Power = 2;
        start.StartRe = TMpfr(200);
        start.StartIm = TMpfr(200);
        start.AddRe = TMpfr(200);
        start.AddIm = TMpfr(200);
        ASSERT_TRUE(start.AddRe.SetDecimal(re));
        ASSERT_TRUE(start.AddIm.SetDecimal(im));
        TOrbitCache cache(5000);
        for (int64_t steps : {int64_t(100), int64_t(5000), int64_t(2500), int64_t(7), int64_t(900)}) {
            start.Steps = steps;
            const TReferenceOrbit alone = ComputeOrbit(start);
            const TReferenceOrbit cut = cache.Orbit(start);
            ASSERT_EQ(cut.Z.size(), alone.Z.size()) << steps;
            EXPECT_EQ(cut.Escaped, alone.Escaped) << steps;
            bool same = true;
            for (size_t i = 0; i < cut.Z.size(); ++i)
                same = same && SameBits(cut.Z[i].Re, alone.Z[i].Re) && SameBits(cut.Z[i].Im, alone.Z[i].Im);
            EXPECT_TRUE(same) << steps;
            EXPECT_EQ(cut.NearTwo, alone.NearTwo) << steps;
        }
        EXPECT_EQ(cache.Computed(), 1);
        // Another start is computed on its own and leaves the held one.
        start.AddRe.SetDecimal("-1.5");
        start.Steps = 50;
        const TReferenceOrbit other = cache.Orbit(start);
        EXPECT_EQ(cache.Computed(), 2);
        EXPECT_EQ(other.Z.size(), ComputeOrbit(start).Z.size());
    }
}
