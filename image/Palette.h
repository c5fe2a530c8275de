#pragma once
// How an image's escape counts become colours: the three channel curves and
// the table of colours made from them, and the painting of counts through
// that table. Qt Gui only.

#include <QImage>
#include <cstdint>
#include <vector>

#include "core/ColorChannel.h"

class TPalette {
public:
    const TChannels& Channels() const { return FChannels; }
    void SetRed(const TColorChannel& channel);
    void SetGreen(const TColorChannel& channel);
    void SetBlue(const TColorChannel& channel);

    // The colour of every count 0..65535, as QRgb.
    const uint32_t* All() const { return UpTo(65535); }
    // The same, made at least up to the count top (the rest may be missing).
    const uint32_t* UpTo(uint32_t top) const;

private:
    TChannels FChannels{kDefaultRed, kDefaultGreen, kDefaultBlue};
    mutable std::vector<uint32_t> FTable;  // made as far as asked
};

// Paints the rows firstRow..lastRow of width × height counts through the
// palette, count (x, y) to pixel (left + x, top + y), within the canvas.
// Band threads may still be writing the counts. 80-bit counts wrap at 65536
// as they always have; deep counts go past it and keep the last colour (the
// level is at its top long before).
void PaintCounts(const uint32_t* counts, int32_t width, int32_t height, bool deep, const TPalette& palette,
                 QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow);
