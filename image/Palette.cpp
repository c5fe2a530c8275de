/*
 * Turns escape counts into canvas pixels along one of two paths. Whole counts at the standard
 * level index a table of colours by count; other colorings, and counts with smooth parts, are
 * mapped to a level from 0 to 1 that indexes a second table. Both tables are made on first use
 * from the three channels and dropped when a channel changes. Counts are read atomically because
 * the calculation may still be writing them.
 */
#include "image/Palette.h"

#include <QRect>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Swaps the byte order: TColor has red in its low byte, QRgb has it in bits 16 to 23, under an
// opaque alpha. 0x00FF8040 becomes 0xFF4080FF.
inline uint32_t ToQRgb(TColor c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

template <bool Deep>
inline uint32_t PaletteIndex(const uint32_t& cell)
{
    // A count of 70000 gives 65535 when Deep and 70000 - 65536 = 4464 otherwise; both stay within
    // the 65536 entries of a full table.
    const uint32_t v = std::atomic_ref<const uint32_t>(cell).load(std::memory_order_relaxed);
    if constexpr (Deep) return std::min(v, 65535u);
    else return v & 0xFFFFu;
}

// The rows the paint may touch.
QRect Target(int32_t width, int32_t height, const QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow)
{
    // Cut to the image first, then to the canvas. When nothing is left the rectangle's bottom lies
    // above its top, so the callers' inclusive loops do not run.
    return QRect(left, top + firstRow, width, lastRow - firstRow + 1)
        .intersected(QRect(left, top, width, height))
        .intersected(canvas.rect());
}

inline long double CountAt(const uint32_t* counts, const float* smooth, int64_t i)
{
    // A count of 0 is returned without looking at its smooth part; TDeepThread stores none for
    // such a pixel.
    const uint32_t v = std::atomic_ref<const uint32_t>(counts[i]).load(std::memory_order_relaxed);
    if (!smooth || v == 0) return v;
    return static_cast<long double>(v) + std::atomic_ref<const float>(smooth[i]).load(std::memory_order_relaxed);
}

void PaintLevels(const uint32_t* counts, const float* smooth, int32_t width, int32_t height, const TPalette& colours,
                 QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow)
{
    const QRect target = Target(width, height, canvas, left, top, firstRow, lastRow);
    const uint32_t* table = colours.LevelTable();
    const TLevelMap& map = colours.Levels();
    constexpr long double steps = TPalette::kLevelSteps - 1;
    for (int32_t y = target.top(); y <= target.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
        // left is taken off here, so that row + x below is the index (y - top) * width + (x -
        // left).
        const int64_t row = int64_t(y - top) * width - left;
        for (int32_t x = target.left(); x <= target.right(); ++x) {
            const long double level = LevelOf(map, CountAt(counts, smooth, row + x));
            // The clamp keeps the index inside the table, and the added 0.5 rounds to the nearest
            // entry: level 0.5 gives 32767.5 + 0.5, entry 32768.
            line[x] = table[static_cast<int32_t>(std::clamp(level, 0.0L, 1.0L) * steps + 0.5L)];
        }
    }
}

template <bool Deep>
void Paint(const uint32_t* counts, int32_t width, int32_t height, const TPalette& colours, QImage& canvas, int left,
           int top, int32_t firstRow, int32_t lastRow)
{
    // Two passes: the first finds the largest index, so that the table is normally made once, and
    // just as far as this area needs.
    const QRect target = Target(width, height, canvas, left, top, firstRow, lastRow);
    uint32_t largest = 0;
    for (int32_t y = target.top(); y <= target.bottom(); ++y) {
        const uint32_t* src = counts + int64_t(y - top) * width;
        for (int32_t x = target.left(); x <= target.right(); ++x)
            largest = std::max(largest, PaletteIndex<Deep>(src[x - left]));
    }
    const uint32_t* palette = colours.UpTo(largest);
    uint32_t made = largest;  // entries 0..made exist
    for (int32_t y = target.top(); y <= target.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
        const uint32_t* src = counts + int64_t(y - top) * width;
        for (int32_t x = target.left(); x <= target.right(); ++x) {
            // The threads may still be writing: a value can have grown since the scan.
            const uint32_t i = PaletteIndex<Deep>(src[x - left]);
            // The check and the lookup use the one value read above; a second read of the cell
            // could give an index past the table. UpTo may move the table as it grows, so the
            // pointer is taken anew.
            if (i > made) {
                palette = colours.UpTo(i);
                made = i;
            }
            line[x] = palette[i];
        }
    }
}
}  // namespace

void TPalette::SetRed(const TColorChannel& channel)
{
    FChannels.Red = channel;
    // Both tables have the three channels mixed into their entries, so a change to one channel
    // voids them whole. Pointers from UpTo or LevelTable must not be used after this.
    FTable.clear();
    FLevelTable.clear();
}

void TPalette::SetGreen(const TColorChannel& channel)
{
    FChannels.Green = channel;
    FTable.clear();
    FLevelTable.clear();
}

void TPalette::SetBlue(const TColorChannel& channel)
{
    FChannels.Blue = channel;
    FTable.clear();
    FLevelTable.clear();
}

void TPalette::SetColoring(const TColoring& coloring)
{
    FColoring = coloring;
    // The tables stay, as they depend on the channels alone. For Fit the old mapping remains in
    // use until SetLevels brings one made from counts.
    if (coloring.Mode != TLevelMode::Fit)
        FLevels = TLevelMap{coloring.Mode, 0.0L, 0.0L, coloring.Period, coloring.Offset, coloring.Phase};
}

const uint32_t* TPalette::LevelTable() const
{
    // const, yet it fills the cache, so calls on one palette must not overlap between threads.
    if (FLevelTable.empty()) {
        FLevelTable.resize(kLevelSteps);
        for (int32_t i = 0; i < kLevelSteps; ++i) {
            // Entry 0 is level 0 and entry 65535 is level 1, the same scale PaintLevels indexes
            // by.
            const long double level = static_cast<long double>(i) / (kLevelSteps - 1);
            FLevelTable[size_t(i)] = ToQRgb(ChannelValue(FChannels.Red, level) | ChannelValue(FChannels.Green, level) |
                                            ChannelValue(FChannels.Blue, level));
        }
    }
    return FLevelTable.data();
}

TLevelMap FitLevelsOf(const uint32_t* counts, const float* smooth, int64_t count, const TColoring& coloring)
{
    // Quantiles need no more than a million samples; every stride-th pixel
    // keeps this small beside the image's own buffers.
    constexpr int64_t kSamples = int64_t(1) << 20;
    // Rounded up, so the samples stay within the limit: 3000000 counts give stride 3 and 1000000
    // samples. With no counts the stride is 1 and FitLevels gets an empty list.
    const int64_t stride = std::max<int64_t>(1, (count + kSamples - 1) / kSamples);
    std::vector<double> values;
    values.reserve(size_t(count / stride + 1));
    // Smooth parts count whenever the pointer is given; coloring.Smooth is not consulted here as
    // it is in PaintCounts.
    for (int64_t i = 0; i < count; i += stride) values.push_back(double(CountAt(counts, smooth, i)));
    return FitLevels(values, coloring.FitLow, coloring.FitHigh);
}

const uint32_t* TPalette::UpTo(uint32_t top) const
{
    // Each colour costs a logarithm and up to three sines: a deep limit
    // needs a few thousand, never all 65536 at once.
    const size_t need = size_t(std::min<uint32_t>(top, 65535)) + 1;
    if (FTable.size() < need) {
        // Entries already made are kept: after UpTo(49), UpTo(99) makes 50 to 99. The resize may
        // move them, which ends the life of earlier pointers.
        const size_t from = FTable.size();
        FTable.resize(need);
        for (size_t v = from; v < need; ++v) FTable[v] = ToQRgb(ValueToColorOf(FChannels, uint32_t(v)));
    }
    return FTable.data();
}

void PaintCounts(const uint32_t* counts, const float* smooth, int32_t width, int32_t height, bool deep,
                 const TPalette& palette, QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow)
{
    // The standard level of whole counts goes through the table of counts:
    // the colours images have always had.
    const float* parts = palette.Coloring().Smooth ? smooth : nullptr;
    if (parts || palette.Coloring().Mode != TLevelMode::Standard) {
        PaintLevels(counts, parts, width, height, palette, canvas, left, top, firstRow, lastRow);
        return;
    }
    // The flag becomes a template argument here, so the choice between capping and wrapping is not
    // made again for each pixel.
    if (deep) Paint<true>(counts, width, height, palette, canvas, left, top, firstRow, lastRow);
    else Paint<false>(counts, width, height, palette, canvas, left, top, firstRow, lastRow);
}
