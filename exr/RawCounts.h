#pragma once
// An image's escape counts and their smooth parts as an OpenEXR file, the
// convention of the tools that colour deep zooms afterwards: an unsigned
// 32-bit channel "N" with the count (0: the pixel did not escape) and a
// float channel "NF" with what the smooth count adds to it, row by row from
// the top. Text attributes in the header say what the values are of (the
// renderer writes its view text and version there). Qt-free.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TRawCounts {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Counts;  // Width x Height
    std::vector<float> Smooth;     // Width x Height, or empty: all 0
    // The directed distance estimate in pixels, x then y for each pixel
    // (2 x Width x Height), or empty: written as DE (its modulus), DEX, DEY.
    std::vector<float> Distance;
    // Header attributes of text, by name; reading gives every one the file has.
    std::vector<std::pair<std::string, std::string>> Texts;
};

// Writes the file (ZIP compressed); false with the library's reason (UTF-8)
// in `error`.
bool WriteRawCounts(const std::string& fileName, const TRawCounts& raw, std::string& error);

// Reads a file written so; false with the reason.
bool ReadRawCounts(const std::string& fileName, TRawCounts& raw, std::string& error);
