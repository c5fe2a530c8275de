#include <gtest/gtest.h>

#include "core/ColorChannel.h"

TEST(ChannelValue, WorkedExamples)
{
    struct Case {
        const char* what;
        TColorChannel ch;
        long double level;
        TColor expected;
    };
    const TColorChannel red{0x0000FF, 4, false, 0, 100, 11};
    const Case cases[] = {
        {"red sine arch at 1", red, 1.0L, 0x0000FF},
        {"red sine arch at 0.5", red, 0.5L, 0x0000B4},
        {"ramp, freq 1, at 1", {0xFFFFFF, 1, false, 0, 100, 1}, 1.0L, 0x7F7F7F},
        {"full wave at 0", {0xFFFFFF, 5, false, 0, 100, 1}, 0.0L, 0x7F7F7F},
        {"step at phase 0.5", {0xFFFFFF, 6, false, 0, 100, 1}, 1.0L, 0xFFFFFF},
        {"triangle at phase 0.5", {0xFFFFFF, 3, false, 0, 100, 1}, 1.0L, 0xFFFFFF},
        {"constant reversed", {0xFFFFFF, 2, true, 0, 100, 3}, 0.3L, 0x000000},
        {"shape 0", {0xFFFFFF, 0, false, 0, 100, 3}, 0.3L, 0x000000},
        {"shape 7 reversed", {0xFFFFFF, 7, true, 0, 100, 3}, 0.3L, 0xFFFFFF},
        {"downward ramp at 0", {0xFFFFFF, 1, false, 100, 0, 1}, 0.0L, 0xFFFFFF},
        {"downward ramp at 1", {0xFFFFFF, 1, false, 100, 0, 1}, 1.0L, 0x7F7F7F},
        {"bounds 20..80 at v=1", {0xFFFFFF, 2, false, 20, 80, 1}, 0.5L, 0xCBCBCB},
        {"bounds 0..100 at v=1", {0xFFFFFF, 2, false, 0, 100, 1}, 0.5L, 0xFFFFFF},
        {"upper 150 wraps", {0xFFFFFF, 2, false, 0, 150, 1}, 0.5L, 0x7E7E7E},
        {"freq 0 is constant", {0xFFFFFF, 1, false, 0, 100, 0}, 0.9L, 0x000000},
        // Negative phase: y = -0.25, x = -0.25, ramp v = -0.25, t = -63 -> 0xC1.
        {"negative freq", {0xFFFFFF, 1, false, 0, 100, -1}, 0.5L, 0xC1C1C1},
        {"mask keeps its byte", {0x00FF00, 2, false, 0, 100, 1}, 0.5L, 0x00FF00},
    };
    for (const Case& c : cases) EXPECT_EQ(ChannelValue(c.ch, c.level), c.expected) << c.what;
}

TEST(ChannelValue, HugeBoundsSaturateInsteadOfFailing)
{
    const TColorChannel ch{0xFFFFFF, 2, false, 0, 2000000000, 1};
    // w*255 is far beyond 32 bits: the conversion saturates at INT32_MAX.
    EXPECT_EQ(ChannelValue(ch, 0.5L), 0xFFFFFFu);
    const TColorChannel low{0xFFFFFF, 2, false, -2000000000, -2000000000, 1};
    EXPECT_EQ(ChannelValue(low, 0.5L), 0x000000u);
    // The 32-bit difference wraps, as the original arithmetic did.
    const TColorChannel wrap{0xFFFFFF, 1, false, -2147483647 - 1, 2147483647, 2};
    (void)ChannelValue(wrap, 0.3L);
}

TEST(ValueToColor, DefaultChannels)
{
    const TChannels ch{kDefaultRed, kDefaultGreen, kDefaultBlue};
    EXPECT_EQ(ValueToColorOf(ch, 0), 0x000000u);
    EXPECT_EQ(ValueToColorOf(ch, 16), 0x45D0FFu);
    for (long double v : {32752.0L, 32753.0L, 40000.0L, 65535.0L})
        EXPECT_EQ(ValueToColorOf(ch, v), 0xFFFFFFu) << double(v);
    EXPECT_EQ(ValueLevel(16), 1.0L / 11.0L);
    EXPECT_EQ(ValueLevel(32752), 1.0L);
}
