#pragma once
// An image's escape counts and their smooth parts as an OpenEXR file, the
// convention of the tools that colour deep zooms afterwards: an unsigned
// 32-bit channel "N" with the count (0: the pixel did not escape) and a
// float channel "NF" with what the smooth count adds to it, row by row from
// the top. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

struct TRawCounts {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Counts;  // Width x Height
    std::vector<float> Smooth;     // Width x Height, or empty: all 0
};

// Writes the file (ZIP compressed); false with the library's reason (UTF-8)
// in `error`.
bool WriteRawCounts(const std::string& fileName, const TRawCounts& raw, std::string& error);

// Reads a file written so; false with the reason.
bool ReadRawCounts(const std::string& fileName, TRawCounts& raw, std::string& error);
