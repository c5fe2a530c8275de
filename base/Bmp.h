#pragma once
// A small Windows BMP codec for the files this program writes and reads.
// Qt-free: the reader is a pure function from bytes to pixels or an error,
// and it checks every size against the data before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct TBmpInfo {
    int32_t Width = 0;
    int32_t Height = 0;  // always positive; TopDown tells the row order
    bool TopDown = false;
    uint16_t BitCount = 0;
    uint32_t Compression = 0;
    uint32_t DataOffset = 0;
    uint64_t RowBytes = 0;
    uint32_t Masks[3] = {0, 0, 0};  // red, green, blue for 16/32-bit data
    uint32_t PaletteSize = 0;
    uint32_t Palette[256] = {};  // 0xAARRGGBB
};

enum class TBmpStatus {
    Ok,
    NotBmp,       // no "BM" signature or an unknown header
    Unsupported,  // compression or depth this reader does not take
    BadHeader,    // sizes or fields out of range
    Truncated,    // the pixel data ends early
    TooLarge,     // more pixels than kMaxBmpPixels
};

inline constexpr uint64_t kMaxBmpPixels = uint64_t(1) << 30;

// Parses and checks the headers against the data size.
TBmpStatus ParseBmp(const uint8_t* data, size_t size, TBmpInfo& info);

// Decodes the pixels as 0xFFRRGGBB into out, row 0 at the top; stride in
// pixels. The data must have passed ParseBmp.
void DecodeBmp(const uint8_t* data, const TBmpInfo& info, uint32_t* out, size_t stride);

// Writes 24-bit bottom-up BMP data of 0x..RRGGBB pixels through sink, which
// returns false on a write failure.
bool WriteBmp24(const uint32_t* pixels, int32_t width, int32_t height, size_t stride,
                const std::function<bool(const void*, size_t)>& sink);
