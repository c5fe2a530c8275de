#pragma once
// Colours averaged in linear light: each 8-bit sRGB channel through the
// sRGB curve to a 16-bit linear value (a fixed table, so that no library's
// pow() can change a bit), the mean of the samples rounded, and back to the
// 8-bit value whose linear value is nearest. Integers throughout: the same
// result on every machine. Qt-free, header only.

#include <algorithm>
#include <array>
#include <cstdint>

// 65535 times the sRGB curve of v / 255, rounded.
inline constexpr std::array<uint16_t, 256> kLinearOfSrgb = {
    0,     20,    40,    60,    80,    99,    119,   139,   159,   179,   199,   219,   241,   264,   288,   313,
    340,   367,   396,   427,   458,   491,   526,   562,   599,   637,   677,   718,   761,   805,   851,   898,
    947,   997,   1048,  1101,  1156,  1212,  1270,  1330,  1391,  1453,  1517,  1583,  1651,  1720,  1790,  1863,
    1937,  2013,  2090,  2170,  2250,  2333,  2418,  2504,  2592,  2681,  2773,  2866,  2961,  3058,  3157,  3258,
    3360,  3464,  3570,  3678,  3788,  3900,  4014,  4129,  4247,  4366,  4488,  4611,  4736,  4864,  4993,  5124,
    5257,  5392,  5530,  5669,  5810,  5953,  6099,  6246,  6395,  6547,  6700,  6856,  7014,  7174,  7335,  7500,
    7666,  7834,  8004,  8177,  8352,  8528,  8708,  8889,  9072,  9258,  9445,  9635,  9828,  10022, 10219, 10417,
    10619, 10822, 11028, 11235, 11446, 11658, 11873, 12090, 12309, 12530, 12754, 12980, 13209, 13440, 13673, 13909,
    14146, 14387, 14629, 14874, 15122, 15371, 15623, 15878, 16135, 16394, 16656, 16920, 17187, 17456, 17727, 18001,
    18277, 18556, 18837, 19121, 19407, 19696, 19987, 20281, 20577, 20876, 21177, 21481, 21787, 22096, 22407, 22721,
    23038, 23357, 23678, 24002, 24329, 24658, 24990, 25325, 25662, 26001, 26344, 26688, 27036, 27386, 27739, 28094,
    28452, 28813, 29176, 29542, 29911, 30282, 30656, 31033, 31412, 31794, 32179, 32567, 32957, 33350, 33745, 34143,
    34544, 34948, 35355, 35764, 36176, 36591, 37008, 37429, 37852, 38278, 38706, 39138, 39572, 40009, 40449, 40891,
    41337, 41785, 42236, 42690, 43147, 43606, 44069, 44534, 45002, 45473, 45947, 46423, 46903, 47385, 47871, 48359,
    48850, 49344, 49841, 50341, 50844, 51349, 51858, 52369, 52884, 53401, 53921, 54445, 54971, 55500, 56032, 56567,
    57105, 57646, 58190, 58737, 59287, 59840, 60396, 60955, 61517, 62082, 62650, 63221, 63795, 64372, 64952, 65535,
};

namespace linear_detail {
// The linear values halfway between two 8-bit neighbours: a linear value
// goes to v when it lies below the midpoint above v (a tie to the lower).
inline constexpr std::array<uint32_t, 255> kMidpoints = [] {
    std::array<uint32_t, 255> m{};
    for (size_t v = 0; v < 255; ++v) m[v] = uint32_t(kLinearOfSrgb[v]) + uint32_t(kLinearOfSrgb[v + 1]);
    return m;  // twice the midpoint: compared with twice the value
}();

inline uint32_t SrgbOfLinear(uint32_t linear)
{
    const uint32_t twice = 2 * linear;
    return uint32_t(std::lower_bound(kMidpoints.begin(), kMidpoints.end(), twice) - kMidpoints.begin());
}
}  // namespace linear_detail

// One row of pixels from n x n samples each: `rows` points to n rows of
// n * width colours (0xAARRGGBB), `stride` colours apart; the alpha is
// opaque.
inline void AverageInLinearLight(const uint32_t* rows, int64_t stride, int32_t n, int32_t width, uint32_t* out)
{
    const uint32_t count = uint32_t(n) * uint32_t(n);
    for (int32_t x = 0; x < width; ++x) {
        uint32_t r = 0, g = 0, b = 0;
        for (int32_t j = 0; j < n; ++j) {
            const uint32_t* s = rows + int64_t(j) * stride + int64_t(x) * n;
            for (int32_t i = 0; i < n; ++i) {
                r += kLinearOfSrgb[(s[i] >> 16) & 0xFF];
                g += kLinearOfSrgb[(s[i] >> 8) & 0xFF];
                b += kLinearOfSrgb[s[i] & 0xFF];
            }
        }
        using linear_detail::SrgbOfLinear;
        out[x] = 0xFF000000u | (SrgbOfLinear((r + count / 2) / count) << 16) |
                 (SrgbOfLinear((g + count / 2) / count) << 8) | SrgbOfLinear((b + count / 2) / count);
    }
}
