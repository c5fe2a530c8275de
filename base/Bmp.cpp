/*
 * Reads BMP files into 32-bit pixels and writes 24-bit ones, with no Qt types. ParseBmp checks the
 * headers against the data size and fills a TBmpInfo; DecodeBmp then relies on those fields and
 * does no bounds checks on the data itself, so it may run only after an Ok. WriteBmp24 stands
 * apart and streams its output through the caller's sink.
 */
#include "base/Bmp.h"

#include <cstring>
#include <vector>

namespace {
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// Position of the lowest set bit, 0 for an empty mask: 0x03E0 gives 5.
int MaskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Length of the run of ones that starts at the lowest set bit: 0x03E0 gives 5.
int MaskBits(uint32_t mask)
{
    mask >>= MaskShift(mask);
    int n = 0;
    while (mask & 1u) {
        mask >>= 1;
        ++n;
    }
    return n;
}

// Extracts one colour channel as 8 bits. With mask 0x7C00 a full red is 31, and 31 << 3 gives 248,
// not 255, because the low bits are filled with zeros. A 10-bit channel drops its two lowest bits
// instead. An empty mask yields 0.
uint32_t Channel(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 0;
    const int bits = MaskBits(mask);
    const uint32_t v = (pixel & mask) >> MaskShift(mask);
    // Narrow channels widen by a shift, as Windows and Qt do.
    if (bits >= 8) return v >> (bits - 8);
    return v << (8 - bits);
}
}  // namespace

TBmpStatus ParseBmp(const uint8_t* data, size_t size, TBmpInfo& info)
{
    info = TBmpInfo{};
    // 26 bytes are the file header plus the smallest info header, enough for the two fields read
    // next.
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return TBmpStatus::NotBmp;
    const uint32_t offset = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return TBmpStatus::NotBmp;
    if (size < 14 + uint64_t(headerSize)) return TBmpStatus::Truncated;
    const uint8_t* h = data + 14;
    int64_t width, height;
    uint16_t planes;
    if (headerSize == 12) {
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        info.BitCount = U16(h + 10);
        info.Compression = kBiRgb;
    } else {
        width = int32_t(U32(h + 4));
        height = int32_t(U32(h + 8));
        planes = U16(h + 12);
        info.BitCount = U16(h + 14);
        info.Compression = U32(h + 16);
    }
    // Negating INT32_MIN would give a height that does not fit the 32-bit field. The 12-byte
    // header has unsigned sizes, so its images are always bottom-up.
    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN) return TBmpStatus::BadHeader;
    info.TopDown = height < 0;
    if (height < 0) height = -height;
    // Both factors are below 2^31, so the product cannot overflow. This cap also keeps the row and
    // file size sums further down within 64 bits.
    if (uint64_t(width) * uint64_t(height) > kMaxBmpPixels) return TBmpStatus::TooLarge;
    info.Width = int32_t(width);
    info.Height = int32_t(height);

    const uint16_t bpp = info.BitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return TBmpStatus::Unsupported;
    if (info.Compression == kBiBitfields) {
        if (bpp != 16 && bpp != 32) return TBmpStatus::Unsupported;
        const uint8_t* m = nullptr;
        if (headerSize >= 52) {
            m = h + 40;
        } else {
            // A 40-byte header is followed by the three masks, at the same offset where the longer
            // headers hold them inside; only here do they need a size check of their own.
            if (size < 14 + 40 + 12) return TBmpStatus::Truncated;
            m = h + 40;
        }
        info.Masks[0] = U32(m);
        info.Masks[1] = U32(m + 4);
        info.Masks[2] = U32(m + 8);
    } else if (info.Compression == kBiRgb) {
        if (bpp == 16) {
            info.Masks[0] = 0x7C00;
            info.Masks[1] = 0x03E0;
            info.Masks[2] = 0x001F;
        } else if (bpp == 32) {
            info.Masks[0] = 0xFF0000;
            info.Masks[1] = 0x00FF00;
            info.Masks[2] = 0x0000FF;
        }
    } else {
        return TBmpStatus::Unsupported;
    }

    if (bpp <= 8) {
        const uint32_t entrySize = headerSize == 12 ? 3 : 4;
        uint32_t count = headerSize == 12 ? 0 : U32(h + 32);
        // Zero stands for a full table, and a larger count is cut to what the depth can index, so
        // at most 256 entries reach Palette.
        if (count == 0 || count > (1u << bpp)) count = 1u << bpp;
        const uint64_t paletteAt = 14 + uint64_t(headerSize);
        if (paletteAt + uint64_t(count) * entrySize > size) return TBmpStatus::Truncated;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + paletteAt + uint64_t(i) * entrySize;
            // Entries are stored blue, green, red; the fourth byte of the longer form is ignored
            // and the colour made opaque.
            info.Palette[i] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
        info.PaletteSize = count;
    }

    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, so 16 bytes.
    info.RowBytes = ((uint64_t(info.Width) * bpp + 31) / 32) * 4;
    info.DataOffset = offset;
    if (offset < 14 + uint64_t(headerSize)) return TBmpStatus::BadHeader;
    // The last row need not carry its padding.
    const uint64_t lastRow = (uint64_t(info.Width) * bpp + 7) / 8;
    // For that width, two rows at offset 54 need 54 + 16 + 15 = 85 bytes.
    const uint64_t need = uint64_t(offset) + info.RowBytes * uint64_t(info.Height - 1) + lastRow;
    if (need > size) return TBmpStatus::Truncated;
    return TBmpStatus::Ok;
}

void DecodeBmp(const uint8_t* data, const TBmpInfo& info, uint32_t* out, size_t stride)
{
    const uint16_t bpp = info.BitCount;
    for (int32_t row = 0; row < info.Height; ++row) {
        // Output row 0 is the top of the picture, which a bottom-up file stores last.
        const int32_t fileRow = info.TopDown ? row : info.Height - 1 - row;
        const uint8_t* src = data + info.DataOffset + info.RowBytes * uint64_t(fileRow);
        uint32_t* dst = out + stride * size_t(row);
        switch (bpp) {
        case 24:
            for (int32_t x = 0; x < info.Width; ++x, src += 3)
                dst[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
            break;
        case 32:
            // The usual layout needs no mask arithmetic; the result is the same as through
            // Channel. The fourth byte is not used as alpha.
            if (info.Masks[0] == 0xFF0000 && info.Masks[1] == 0xFF00 && info.Masks[2] == 0xFF) {
                for (int32_t x = 0; x < info.Width; ++x, src += 4)
                    dst[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
            } else {
                for (int32_t x = 0; x < info.Width; ++x, src += 4) {
                    const uint32_t p = U32(src);
                    dst[x] = 0xFF000000u | (Channel(p, info.Masks[0]) << 16) | (Channel(p, info.Masks[1]) << 8) |
                             Channel(p, info.Masks[2]);
                }
            }
            break;
        case 16:
            for (int32_t x = 0; x < info.Width; ++x, src += 2) {
                const uint32_t p = U16(src);
                dst[x] = 0xFF000000u | (Channel(p, info.Masks[0]) << 16) | (Channel(p, info.Masks[1]) << 8) |
                         Channel(p, info.Masks[2]);
            }
            break;
        default: {  // 1, 4 and 8 bits through the palette
            const uint32_t perByte = 8 / bpp;
            const uint32_t mask = (1u << bpp) - 1u;
            for (int32_t x = 0; x < info.Width; ++x) {
                const uint8_t byte = src[x / perByte];
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const uint32_t shift = 8 - bpp * (x % perByte + 1);
                const uint32_t index = (byte >> shift) & mask;
                // The table may be shorter than the depth allows, so an index past its end becomes
                // opaque black.
                dst[x] = index < info.PaletteSize ? info.Palette[index] : 0xFF000000u;
            }
        }
        }
    }
}

// Calls sink once for the header and once for each row, stopping at the first false. The output is
// then incomplete, and discarding it is up to the caller.
bool WriteBmp24(const uint32_t* pixels, int32_t width, int32_t height, size_t stride,
                const std::function<bool(const void*, size_t)>& sink)
{
    const uint64_t rowBytes = ((uint64_t(width) * 24 + 31) / 32) * 4;
    const uint64_t imageSize = rowBytes * uint64_t(height);
    const uint64_t fileSize = 54 + imageSize;
    // Fields not set below stay zero, among them the compression, which makes the data plain
    // kBiRgb.
    uint8_t header[54] = {};
    auto put16 = [&](int at, uint32_t v) {
        header[at] = uint8_t(v);
        header[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    header[0] = 'B';
    header[1] = 'M';
    // A size beyond 32 bits is written as 0; ParseBmp reads neither this field nor the image size.
    put32(2, fileSize > 0xFFFFFFFFu ? 0 : uint32_t(fileSize));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize > 0xFFFFFFFFu ? 0 : uint32_t(imageSize));
    put32(38, 3780);  // 96 dpi
    put32(42, 3780);
    if (!sink(header, sizeof header)) return false;
    // One buffer serves all rows. Only the first width * 3 bytes are overwritten, so the padding
    // stays zero.
    std::vector<uint8_t> row(rowBytes, 0);
    // The positive height in the header means bottom-up, so the last row goes out first.
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint32_t* src = pixels + stride * size_t(y);
        uint8_t* d = row.data();
        for (int32_t x = 0; x < width; ++x, d += 3) {
            const uint32_t p = src[x];
            d[0] = uint8_t(p);
            d[1] = uint8_t(p >> 8);
            d[2] = uint8_t(p >> 16);
        }
        if (!sink(row.data(), row.size())) return false;
    }
    return true;
}
