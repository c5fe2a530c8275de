#include <gtest/gtest.h>

#include "core/ColorChannel.h"
#include "core/ColorLevel.h"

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

TEST(ColorLevel, TheThreeMappingsOnATableOfCounts)
{
    const TLevelMap standard;
    TLevelMap fit;
    fit.Mode = TLevelMode::Fit;
    fit.Low = std::log(5000.0L);
    fit.High = std::log(5040.0L);
    TLevelMap cycle;
    cycle.Mode = TLevelMode::Cycle;
    cycle.Period = std::log(2.0L);  // one turn per doubling of the count
    const struct {
        long double count;
        long double standard, fit, cycle;
    } cases[] = {
        {0.0L, 0.0L, 0.0L, 0.0L},  // stopped at the limit
        {16.0L, 1.0L / 11.0L, 0.0L, 0.0L},
        {5000.0L, ValueLevel(5000.0L), 0.0L, std::log2(5000.0L) - 12.0L},
        {5040.0L, ValueLevel(5040.0L), 1.0L, std::log2(5040.0L) - 12.0L},
        {6000.0L, ValueLevel(6000.0L), 1.0L, std::log2(6000.0L) - 12.0L},
        {40000.0L, 1.0L, 1.0L, std::log2(40000.0L) - 15.0L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOf(standard, c.count), c.standard) << double(c.count);
        EXPECT_NEAR(double(LevelOf(fit, c.count)), double(c.fit), 1e-15) << double(c.count);
        EXPECT_NEAR(double(LevelOf(cycle, c.count)), double(c.cycle), 1e-15) << double(c.count);
    }
    // The standard mapping is the one ValueToColorOf has always used.
    for (uint32_t v : {0u, 1u, 16u, 100u, 5000u, 32751u, 32752u, 70000u})
        EXPECT_EQ(LevelOf(standard, v), ValueLevel(v)) << v;
    // Half way between the fitted counts in the logarithm is level one half.
    EXPECT_NEAR(double(LevelOf(fit, std::sqrt(5000.0L * 5040.0L))), 0.5, 1e-15);
    // No range (one count only) and no period give level 0, never a NaN.
    TLevelMap flat = fit;
    flat.High = flat.Low;
    EXPECT_EQ(LevelOf(flat, 5000.0L), 0.0L);
    TLevelMap still = cycle;
    still.Period = 0.0L;
    EXPECT_EQ(LevelOf(still, 5000.0L), 0.0L);
}

// A zoom's cycle from its target: ln(count + the lowest count), four turns
// between the lowest and the high count, the phase added in turns; a
// target of one count keeps its period, one with nothing escaped all.
TEST(ColorLevel, AZoomsCycleTurnsFourTimesOverItsTarget)
{
    TLevelMap fit;
    fit.Mode = TLevelMode::Fit;
    fit.Low = std::log(1000.0L);
    fit.High = std::log(3000.0L);
    TColoring c;
    c.Phase = 0.25;
    FlowCycle(fit, 4.0, c);
    EXPECT_EQ(c.Mode, TLevelMode::Cycle);
    EXPECT_EQ(c.Offset, double(std::exp(fit.Low)));
    EXPECT_EQ(c.Period, double(std::log((std::exp(fit.Low) + std::exp(fit.High)) / (2.0L * std::exp(fit.Low))) / 4.0L));
    EXPECT_NEAR(c.Period, std::log(2.0) / 4.0, 1e-15);
    EXPECT_EQ(c.Phase, 0.25);
    const TLevelMap map{TLevelMode::Cycle, 0.0L, 0.0L, c.Period, c.Offset, c.Phase};
    // Counts 1000 and 3000 four turns apart at the same level; the phase
    // moves every level a quarter turn.
    const long double at1000 = LevelOf(map, 1000.0L), at3000 = LevelOf(map, 3000.0L);
    EXPECT_NEAR(double(at1000), double(at3000), 1e-9);
    const long double turns = std::log(2000.0L) / (long double)c.Period + 0.25L;
    EXPECT_EQ(at1000, turns - std::floor(turns));
    // The shallow frames' counts (1 to 100) within a turn and a half.
    EXPECT_LT(std::log(1100.0L / 1001.0L) / c.Period, 1.5);
    TColoring one;
    fit.High = fit.Low;
    FlowCycle(fit, 4.0, one);
    EXPECT_EQ(one.Offset, double(std::exp(fit.Low)));
    EXPECT_EQ(one.Period, TColoring{}.Period);
    TColoring none;
    FlowCycle(TLevelMap{TLevelMode::Fit, 0.0L, -1.0L}, 4.0, none);
    EXPECT_EQ(none.Offset, 0.0);
    EXPECT_EQ(none.Period, TColoring{}.Period);
}

// ln as the program computes it at run time (a constant would be folded by
// the compiler, correctly rounded, and may differ from the library's in the
// last bit).
namespace {
long double RuntimeLog(uint32_t count)
{
    volatile long double v = count;
    return std::log(v);
}
}  // namespace

TEST(ColorLevel, TheFitSpansTheQuantilesOfTheEscapedCounts)
{
    // 0 stopped at the limit and is left out; 100 counts 5001..5100.
    std::vector<uint32_t> counts(50, 0u);
    for (uint32_t c = 5100; c > 5000; --c) counts.push_back(c);
    std::vector<uint32_t> copy = counts;
    const TLevelMap map = FitLevels(copy, 0.0, 1.0);
    EXPECT_EQ(map.Mode, TLevelMode::Fit);
    EXPECT_EQ(map.Low, RuntimeLog(5001));
    EXPECT_EQ(map.High, RuntimeLog(5100));
    copy = counts;
    const TLevelMap inner = FitLevels(copy, 0.01, 0.99);
    EXPECT_EQ(inner.Low, RuntimeLog(5001));   // floor(0.01 * 99) = 0
    EXPECT_EQ(inner.High, RuntimeLog(5099));  // floor(0.99 * 99) = 98
    std::vector<uint32_t> none(10, 0u);
    const TLevelMap empty = FitLevels(none, 0.01, 0.99);
    EXPECT_EQ(empty.Low, 0.0L);
    EXPECT_EQ(empty.High, 0.0L);
    EXPECT_EQ(LevelOf(empty, 5000.0L), 0.0L);
}
