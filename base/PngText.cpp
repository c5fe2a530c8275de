/*
 * Walks the chunks of a PNG held in memory, checks their lengths and checksums, and stops at the
 * image data or the end chunk with the header and one text. ReadPngText does the walking and hands
 * each text chunk to ChunkText until one matches the key. ChunkText unpacks the three kinds of
 * text chunk, using Inflate for compressed ones and Latin1ToUtf8 where the chunk is not UTF-8
 * already.
 */
#include "base/PngText.h"

#include <zlib.h>

#include <cstring>
#include <memory>

namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// zlib data inflated, at most kMaxPngText bytes; false when broken or longer.
bool Inflate(const uint8_t* data, size_t size, std::string& out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    // Frees zlib's state on each of the returns below.
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    out.clear();
    char buffer[16384];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        // Checked after each block, so a small input that inflates enormously is stopped at most
        // one 16384-byte buffer past the limit.
        if (out.size() > kMaxPngText) return false;
        if (result == Z_STREAM_END) return true;
        // Input used up or nothing moved: the stream is cut short.
        if (result != Z_OK || (z.avail_in == 0 && z.avail_out != 0)) return false;
    }
}

std::string Latin1ToUtf8(std::string_view s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) out += char(c);
        else {
            // Two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The text of a text chunk whose keyword is key; false when the chunk is
// broken. found tells whether the keyword matched.
bool ChunkText(const char* type, std::string_view body, std::string_view key, bool& found, std::string& text)
{
    const size_t nul = body.find('\0');
    // The keyword must have 1 to 79 bytes and end with a zero byte.
    if (nul == std::string_view::npos || nul == 0 || nul > 79) return false;
    found = body.substr(0, nul) == key;
    if (!found) return true;
    std::string_view rest = body.substr(nul + 1);
    if (std::strcmp(type, "tEXt") == 0) {
        text = Latin1ToUtf8(rest);
        return true;
    }
    if (std::strcmp(type, "zTXt") == 0) {
        if (rest.empty() || rest[0] != 0) return false;  // method 0: zlib
        std::string inflated;
        if (!Inflate(reinterpret_cast<const uint8_t*>(rest.data() + 1), rest.size() - 1, inflated)) return false;
        text = Latin1ToUtf8(inflated);
        return true;
    }
    // iTXt: compression flag, method, language tag, translated keyword, text.
    if (rest.size() < 2) return false;
    const bool compressed = rest[0] == 1;
    if ((rest[0] != 0 && rest[0] != 1) || (compressed && rest[1] != 0)) return false;
    rest.remove_prefix(2);
    // Skips the language tag and the translated keyword, each ended by a zero byte; either may be
    // empty.
    for (int skip = 0; skip < 2; ++skip) {
        const size_t end = rest.find('\0');
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
    if (!compressed) {
        text.assign(rest);
        return true;
    }
    return Inflate(reinterpret_cast<const uint8_t*>(rest.data()), rest.size(), text);
}
}  // namespace

TPngTextStatus ReadPngText(const uint8_t* data, size_t size, std::string_view key, TPngHeader& header,
                           std::string& text)
{
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return TPngTextStatus::NotPng;
    size_t pos = 8;
    bool first = true;
    std::string found;
    bool matched = false;
    for (;;) {
        // pos never passes size, so this subtraction cannot wrap.
        if (size - pos < 8) return TPngTextStatus::Truncated;
        const uint32_t length = Be32(data + pos);
        char type[5] = {};
        std::memcpy(type, data + pos + 4, 4);
        // The cap also keeps length + 4 within 32 bits for the checksum call below.
        if (length > 0x7FFFFFFFu) return TPngTextStatus::Broken;
        // The image data are neither read nor checked: the texts come before them.
        if (!first && (std::strcmp(type, "IDAT") == 0 || std::strcmp(type, "IEND") == 0)) {
            text = matched ? found : std::string();
            return TPngTextStatus::Ok;
        }
        // Body and checksum must both be present. The sum is made in 64 bits so that it cannot
        // wrap.
        if (size - pos - 8 < uint64_t(length) + 4) return TPngTextStatus::Truncated;
        const uint8_t* body = data + pos + 8;
        // The checksum covers the type and the body.
        if (crc32(crc32(0, nullptr, 0), data + pos + 4, uInt(length) + 4) != Be32(body + length))
            return TPngTextStatus::Broken;
        if (first) {
            if (std::strcmp(type, "IHDR") != 0 || length != 13) return TPngTextStatus::Broken;
            header = TPngHeader{Be32(body), Be32(body + 4), body[8], body[9]};
            if (header.Width == 0 || header.Height == 0) return TPngTextStatus::Broken;
            // From here on a text chunk may match; the first match wins, and later text chunks
            // have only their checksums verified.
            first = false;
        } else if (!matched && (std::strcmp(type, "tEXt") == 0 || std::strcmp(type, "zTXt") == 0 ||
                                std::strcmp(type, "iTXt") == 0)) {
            const std::string_view chunk(reinterpret_cast<const char*>(body), length);
            if (!ChunkText(type, chunk, key, matched, found)) return TPngTextStatus::Broken;
        }
        // Length, type and checksum take 4 bytes each: a 13-byte IHDR at 8 puts the next chunk at
        // 33.
        pos += size_t(length) + 12;
    }
}
