// libFuzzer target for the BMP reader: any bytes must give a status, and an
// accepted file must decode without touching memory outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBmpInfo info;
    if (ParseBmp(data, size, info) != TBmpStatus::Ok) return 0;
    // Keep single runs quick: the size checks are what matter here.
    if (uint64_t(info.Width) * uint64_t(info.Height) > (uint64_t(1) << 22)) return 0;
    std::vector<uint32_t> pixels(size_t(info.Width) * size_t(info.Height));
    DecodeBmp(data, info, pixels.data(), size_t(info.Width));
    return 0;
}
