/*
 * Checks the view arithmetic with fixed inputs: the iteration limit for a view and size, the
 * mapping from pixels to plane points, and the split of rows into bands. The tests share just the
 * constant square view kDefault, 2.7 on a side, so they can run in any order. Results are compared
 * exactly, so a change of rounding in the mapping fails here.
 */
#include <gtest/gtest.h>

#include "core/View.h"

namespace {
const TView kDefault{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
}

TEST(MaxIter, FollowsMagnificationAndSize)
{
    struct Case {
        TView view;
        int32_t w, h;
        int32_t expected;
    };
    const TView zoomed{MakeComplex(-0.75L, -0.1L), MakeComplex(-0.7L, -0.1L), MakeComplex(-0.75L, -0.05L)};
    const TView tiny{MakeComplex(0.0L, 0.0L), MakeComplex(1e-6L, 0.0L), MakeComplex(0.0L, 1e-6L)};
    const TView empty{MakeComplex(1, 1), MakeComplex(1, 1), MakeComplex(1, 1)};
    // A zero width, a zero height and a view without extent all give 65535, the same limit as a
    // very small view.
    const Case cases[] = {
        {kDefault, 200, 200, 513},   {kDefault, 100, 100, 512}, {kDefault, 300, 300, 513},
        {kDefault, 1200, 1200, 519}, {zoomed, 200, 200, 582},   {tiny, 200, 200, 65535},
        {kDefault, 200, 0, 65535},   {kDefault, 0, 200, 65535}, {empty, 200, 200, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(ComputeMaxIter(c.view, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// The pixel count here is 4e18, far beyond 32 bits.
TEST(MaxIter, HugeSizesDoNotOverflow) { EXPECT_EQ(ComputeMaxIter(kDefault, 2000000000, 2000000000), 65535); }

TEST(PixelToPlane, CornersAndCentre)
{
    // Row 0 is the top edge, while the imaginary part grows upwards. Pixel 200 of 200 is the far
    // edge itself: -2.2 + 2.7 * 200 / 200 = 0.5.
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 0, 0).Re, -2.2L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 0, 0).Im, 1.35L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 0, 200).Re, -2.2L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 0, 200).Im, -1.35L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 200, 200).Re, 0.5L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 200, 200).Im, -1.35L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 100, 100).Re, -0.85L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 100, 100).Im, 0.0L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 0, 100).Re, -2.2L);
    EXPECT_EQ(PixelToPlaneOf(kDefault, 200, 200, 0, 100).Im, 0.0L);
}

TEST(PixelToPlane, IntegerAndFractionalFormsAgreeBitForBit)
{
    // In a turned view both pixel coordinates feed both parts of the point, so a different order
    // of operations in either form would show.
    const TView turned{MakeComplex(-1.1L, -0.3L), MakeComplex(-0.2L, 0.4L), MakeComplex(-1.8L, 0.6L)};
    const TViewDelta d = ViewDelta(turned);
    for (int y = 0; y < 37; y += 5)
        for (int x = 0; x < 53; x += 7) {
            const TComplex a = MapPixelInt(d, turned.BottomLeft, 53, 37, x, y);
            const TComplex b = PixelToPlaneOf(turned, 53, 37, x, y);
            EXPECT_EQ(a.Re, b.Re);
            EXPECT_EQ(a.Im, b.Im);
        }
}

TEST(Bands, SplitRowsWithTheRemainderInTheLastBand)
{
    // 200 / 3 gives 66 rows a band, and the last band takes 68.
    EXPECT_EQ(BandOf(200, 3, 0).first, 0);
    EXPECT_EQ(BandOf(200, 3, 0).last, 65);
    EXPECT_EQ(BandOf(200, 3, 1).first, 66);
    EXPECT_EQ(BandOf(200, 3, 1).last, 131);
    EXPECT_EQ(BandOf(200, 3, 2).first, 132);
    EXPECT_EQ(BandOf(200, 3, 2).last, 199);
    // 5 / 8 is 0, so the first seven bands are empty, marked by last < first, and the eighth takes
    // all five rows.
    for (int i = 0; i < 7; ++i) EXPECT_LT(BandOf(5, 8, i).last, BandOf(5, 8, i).first) << i;
    EXPECT_EQ(BandOf(5, 8, 7).first, 0);
    EXPECT_EQ(BandOf(5, 8, 7).last, 4);
}
