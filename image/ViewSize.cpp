#include "image/ViewSize.h"

namespace {
TComplex Scale(TComplex a, long double f) { return TComplex{a.Re * f, a.Im * f}; }
}  // namespace

void ResizeView(TSavedView& v, int32_t w, int32_t h)
{
    if (w == v.Width && h == v.Height) return;
    const long double oldW = v.Width, oldH = v.Height, newW = w, newH = h;
    // Same aspect: the corners as they are (the old behaviour of a new size).
    if (int64_t(w) * v.Height != int64_t(h) * v.Width) {
        const TViewDelta d = ViewDelta(v.View);
        const TComplex centre = CAdd(v.View.BottomLeft, CAdd(Scale(d.dx, 0.5L), Scale(d.dy, 0.5L)));
        // The vertical edge scaled so that a pixel is as tall as it is wide.
        const long double f = (newH / newW) / (oldH / oldW);
        const TComplex dy = Scale(d.dy, f);
        const TComplex bl = CSub(centre, CAdd(Scale(d.dx, 0.5L), Scale(dy, 0.5L)));
        v.View = TView{bl, CAdd(bl, d.dx), CAdd(bl, dy)};
    }
    if (v.HasSelection) {
        // Pixels of the new image are w / oldW times as many per plane unit.
        const long double s = newW / oldW;
        v.Selection.X = newW * 0.5L + (v.Selection.X - oldW * 0.5L) * s;
        v.Selection.Y = newH * 0.5L + (v.Selection.Y - oldH * 0.5L) * s;
        v.Selection.Size *= s;
    }
    v.Width = w;
    v.Height = h;
}
