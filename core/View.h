#pragma once
// The view of a fractal image: iteration limit and pixel-to-plane mapping.
// Qt-free so that it can be tested and benchmarked on its own.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ComplexType.h"

struct TView {
    TComplex BottomLeft;
    TComplex BottomRight;
    TComplex TopLeft;
};

inline constexpr int32_t kMaxIterCap = 65535;

// The square of side `width` centred on `centre`, unturned: its bottom-left
// corner at centre - (width/2)(1 + i).
inline TView CentredView(TComplex centre, long double width)
{
    const long double h = width * 0.5L;
    return TView{MakeComplex(centre.Re - h, centre.Im - h), MakeComplex(centre.Re + h, centre.Im - h),
                 MakeComplex(centre.Re - h, centre.Im + h)};
}

// The unturned rectangle `width` across around `centre` of a w x h image,
// its pixels square: the square above when w == h, bit for bit.
inline TView CentredRect(TComplex centre, long double width, int32_t w, int32_t h)
{
    if (w == h || w <= 0 || h <= 0) return CentredView(centre, width);
    const long double hw = width * 0.5L;
    const long double hh = (width * static_cast<long double>(h)) / static_cast<long double>(w) * 0.5L;
    return TView{MakeComplex(centre.Re - hw, centre.Im - hh), MakeComplex(centre.Re + hw, centre.Im - hh),
                 MakeComplex(centre.Re - hw, centre.Im + hh)};
}

// Iteration limit: grows with the magnification against the default view.
inline int32_t ComputeMaxIter(const TView& v, int32_t w, int32_t h)
{
    if (w == 0 || h == 0) return kMaxIterCap;
    const long double refSpan = CAbs(CSub(MakeComplex(0.5L, 1.35L), MakeComplex(-2.2L, -1.35L)));
    const long double refPixel = refSpan / std::sqrt(80000.0L);
    const long double span = CAbs(CSub(MakeComplex(v.BottomRight.Re, v.TopLeft.Im), v.BottomLeft));
    const int64_t diag2 = int64_t(w) * w + int64_t(h) * h;
    const long double pixel = span / std::sqrt(static_cast<long double>(diag2));
    if (!(pixel > 0.0L)) return kMaxIterCap;  // span 0 (or not a number)
    const long double q = (1.3L * refPixel) / pixel;
    const long double t = std::trunc(q);
    if (!(t < 2147483647.0L - 512.0L)) return kMaxIterCap;
    const int64_t iter = static_cast<int64_t>(t) + 512;
    return iter > kMaxIterCap ? kMaxIterCap : static_cast<int32_t>(iter);
}

// The two edge vectors of a view, formed once per calculation.
struct TViewDelta {
    TComplex dx;
    TComplex dy;
};

inline TViewDelta ViewDelta(const TView& v)
{
    return TViewDelta{CSub(v.BottomRight, v.BottomLeft), CSub(v.TopLeft, v.BottomLeft)};
}

// Pixel (x, y), fractions allowed, y downward, to the plane. The order of the
// operations is fixed: the calculation threads rely on getting the same bits.
inline TComplex MapPixel(const TViewDelta& d, TComplex bottomLeft, int32_t w, int32_t h, long double x, long double y)
{
    const long double W = w;
    const long double H = h;
    const long double hy = H - y;
    const long double re = ((d.dx.Re * x) / W + (hy * d.dy.Re) / H) + bottomLeft.Re;
    const long double im = ((d.dx.Im * x) / W + (hy * d.dy.Im) / H) + bottomLeft.Im;
    return TComplex{re, im};
}

// Integer pixels: H - y is formed exactly as an integer.
inline TComplex MapPixelInt(const TViewDelta& d, TComplex bottomLeft, int32_t w, int32_t h, int32_t x, int32_t y)
{
    const long double W = w;
    const long double H = h;
    const long double X = x;
    const long double hy = static_cast<long double>(int64_t(h) - y);
    const long double re = ((d.dx.Re * X) / W + (hy * d.dy.Re) / H) + bottomLeft.Re;
    const long double im = ((d.dx.Im * X) / W + (hy * d.dy.Im) / H) + bottomLeft.Im;
    return TComplex{re, im};
}

inline TComplex PixelToPlaneOf(const TView& v, int32_t w, int32_t h, long double x, long double y)
{
    return MapPixel(ViewDelta(v), v.BottomLeft, w, h, x, y);
}

// Horizontal bands: all but the last of H div n rows, the last takes the rest.
struct TBand {
    int32_t first;
    int32_t last;  // inclusive; below first for an empty band
};

inline TBand BandOf(int32_t height, int32_t threads, int32_t i)
{
    const int32_t rows = height / threads;
    const int32_t last = (i == threads - 1) ? height - 1 : (i + 1) * rows - 1;
    return TBand{i * rows, last};
}

// The plane points of a band's pixels with the terms that depend only on the
// row or only on the column formed once: the same operations in the same
// order as MapPixelInt, so the same bits, without four divisions per pixel.
class TBandMapper {
public:
    TBandMapper(const TView& view, int32_t w, int32_t h, int32_t firstRow, int32_t lastRow)
        : FDelta(ViewDelta(view)), FBottomLeft(view.BottomLeft), FW(w), FFirstRow(firstRow)
    {
        const long double H = h;
        for (int32_t y = firstRow; y <= lastRow; ++y) {
            const long double hy = static_cast<long double>(int64_t(h) - y);
            FRows.push_back(TComplex{(hy * FDelta.dy.Re) / H, (hy * FDelta.dy.Im) / H});
        }
    }

    void SetColumn(int32_t x)
    {
        const long double W = FW;
        const long double X = x;
        FColumn = TComplex{(FDelta.dx.Re * X) / W, (FDelta.dx.Im * X) / W};
    }

    TComplex Point(int32_t y) const
    {
        const TComplex& r = FRows[size_t(y - FFirstRow)];
        return TComplex{(FColumn.Re + r.Re) + FBottomLeft.Re, (FColumn.Im + r.Im) + FBottomLeft.Im};
    }

private:
    TViewDelta FDelta;
    TComplex FBottomLeft;
    int32_t FW;
    int32_t FFirstRow;
    std::vector<TComplex> FRows;
    TComplex FColumn{0, 0};
};
