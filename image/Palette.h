#pragma once
// How an image's escape counts become colours: the three channel curves and
// the table of colours made from them, and the painting of counts through
// that table. Qt Gui only.

#include <QImage>
#include <cstdint>
#include <vector>

#include "core/ColorChannel.h"
#include "core/ColorLevel.h"

class TPalette {
public:
    const TChannels& Channels() const { return FChannels; }
    void SetRed(const TColorChannel& channel);
    void SetGreen(const TColorChannel& channel);
    void SetBlue(const TColorChannel& channel);

    // How counts become levels: the user's choice, and the mapping in use
    // (a Fit mapping is made from an image's counts, see FitLevelsOf).
    const TColoring& Coloring() const { return FColoring; }
    void SetColoring(const TColoring& coloring);
    const TLevelMap& Levels() const { return FLevels; }
    void SetLevels(const TLevelMap& levels) { FLevels = levels; }
    // The colour of every count 0..65535, as QRgb.
    const uint32_t* All() const { return UpTo(65535); }
    // The same, made at least up to the count top (the rest may be missing).
    const uint32_t* UpTo(uint32_t top) const;
    // The colour of level i / (kLevelSteps - 1) for every i, as QRgb.
    static constexpr int32_t kLevelSteps = 65536;
    const uint32_t* LevelTable() const;

private:
    TChannels FChannels{kDefaultRed, kDefaultGreen, kDefaultBlue};
    TColoring FColoring;
    TLevelMap FLevels;
    mutable std::vector<uint32_t> FTable;  // made as far as asked
    mutable std::vector<uint32_t> FLevelTable;
};

// The Fit mapping of `count` counts (with their smooth parts when given) at
// the coloring's quantiles, from at most about a million of them evenly
// spread; threads may still be writing them.
TLevelMap FitLevelsOf(const uint32_t* counts, const float* smooth, int64_t count, const TColoring& coloring);

// Paints the rows firstRow..lastRow of width × height counts through the
// palette, count (x, y) to pixel (left + x, top + y), within the canvas.
// Band threads may still be writing the counts. By count, 80-bit counts
// wrap at 65536 as they always have; deep counts go past it and keep the
// last colour (the level is at its top long before). Otherwise each count,
// with its smooth part when `smooth` is given and the coloring asks for
// it, becomes a level through the palette's mapping.
void PaintCounts(const uint32_t* counts, const float* smooth, int32_t width, int32_t height, bool deep,
                 const TPalette& palette, QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow);
