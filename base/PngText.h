#pragma once
// The header and one text of a PNG file, read from the chunks before its
// image data, which is never looked at: opening a view needs only its text,
// whatever the size of the image. Qt-free; fuzzed like the BMP reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TPngHeader {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint8_t BitDepth = 0;
    uint8_t ColorType = 0;
};

enum class TPngTextStatus {
    Ok,         // header read; text is the text under the key, or empty when there is none
    NotPng,     // no PNG signature
    Truncated,  // ends inside a chunk, or before the image data
    Broken,     // a chunk that is not what it says (length, checksum, header, compression)
};

// Texts longer than this are refused: a view or a sheet says far less.
inline constexpr size_t kMaxPngText = 1 << 20;

// Reads the chunks of the file's bytes up to the first image data chunk.
// The text under `key` from a tEXt, zTXt or iTXt chunk, in UTF-8.
TPngTextStatus ReadPngText(const uint8_t* data, size_t size, std::string_view key, TPngHeader& header,
                           std::string& text);
