#include "image/Palette.h"

#include <QRect>
#include <algorithm>
#include <atomic>

namespace {
inline uint32_t ToQRgb(TColor c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

template <bool Deep>
inline uint32_t PaletteIndex(const uint32_t& cell)
{
    const uint32_t v = std::atomic_ref<const uint32_t>(cell).load(std::memory_order_relaxed);
    if constexpr (Deep) return std::min(v, 65535u);
    else return v & 0xFFFFu;
}

template <bool Deep>
void Paint(const uint32_t* counts, int32_t width, int32_t height, const TPalette& colours, QImage& canvas, int left,
           int top, int32_t firstRow, int32_t lastRow)
{
    const QRect target = QRect(left, top + firstRow, width, lastRow - firstRow + 1)
                             .intersected(QRect(left, top, width, height))
                             .intersected(canvas.rect());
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
    FTable.clear();
}

void TPalette::SetGreen(const TColorChannel& channel)
{
    FChannels.Green = channel;
    FTable.clear();
}

void TPalette::SetBlue(const TColorChannel& channel)
{
    FChannels.Blue = channel;
    FTable.clear();
}

const uint32_t* TPalette::UpTo(uint32_t top) const
{
    // Each colour costs a logarithm and up to three sines: a deep limit
    // needs a few thousand, never all 65536 at once.
    const size_t need = size_t(std::min<uint32_t>(top, 65535)) + 1;
    if (FTable.size() < need) {
        const size_t from = FTable.size();
        FTable.resize(need);
        for (size_t v = from; v < need; ++v) FTable[v] = ToQRgb(ValueToColorOf(FChannels, uint32_t(v)));
    }
    return FTable.data();
}

void PaintCounts(const uint32_t* counts, int32_t width, int32_t height, bool deep, const TPalette& palette,
                 QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow)
{
    if (deep) Paint<true>(counts, width, height, palette, canvas, left, top, firstRow, lastRow);
    else Paint<false>(counts, width, height, palette, canvas, left, top, firstRow, lastRow);
}
