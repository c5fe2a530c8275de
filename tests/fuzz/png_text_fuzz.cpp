// libFuzzer target for the PNG text reader: any bytes give a status, never
// a read past the end; a text it returns is never longer than allowed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/PngText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPngHeader header;
    std::string text;
    const TPngTextStatus status = ReadPngText(data, size, "Spirelle-View", header, text);
    if (status == TPngTextStatus::Ok && (text.size() > kMaxPngText || header.Width == 0 || header.Height == 0))
        std::abort();
    if (status != TPngTextStatus::Ok && !text.empty()) std::abort();
    return 0;
}
