/*
 * Turns a gesture on an image (a selection square, a scale and drag, a frame of a sequence) into
 * the next view, and settles whether that view is 80-bit or deep. An 80-bit image is first moved
 * in 80-bit arithmetic, and the deep path is taken only when TurnsDeep asks for it. The sequence
 * functions go through ZoomedView, so a frame and a single zoom to the same square agree. `out` is
 * written only on success.
 */
#include "image/ViewDepth.h"

#include "core/Translate.h"
#include "core/SequenceMath.h"

bool ZoomedView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
                const TSelection& s, TAnyView& out, std::string& error)
{
    if (!deep) {
        const TView next = SelectionView(view, w, h, s);
        if (!TurnsDeep(kind, next, w)) {
            out = TAnyView{false, next, {}, 0};
            return true;
        }
    }
    // Deep from the image's own centre pixel when it was 80-bit, so that
    // every path to this view gets the same centre.
    const TDeepView from = deep ? *deep : DeepFromView(view, w, h);
    TAnyView next;
    next.Deep = true;
    if (!DeepSelectionView(from, w, h, s, next.DeepView, error)) return false;
    // The offsets are repeated in View so that code such as SequenceFrameView can measure a view
    // of either depth by one field.
    next.View = next.DeepView.Offsets;
    next.MaxIter = maxIter;
    out = std::move(next);
    return true;
}

bool MovedView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
               long double x, long double y, long double factor, long double dx, long double dy, TAnyView& out,
               std::string& error)
{
    // The plane's step for a shift of (dx, dy) pixels: the picture follows
    // the pointer, so the view moves the other way.
    auto shiftOf = [&](const TView& v) {
        // Only the difference of two mapped points is used, so this works on a deep view's offsets
        // as well as on absolute corners.
        const TComplex a = PixelToPlaneOf(v, w, h, 0.0L, 0.0L), b = PixelToPlaneOf(v, w, h, dx, dy);
        return CSub(a, b);
    };
    if (!deep) {
        const TComplex p = PixelToPlaneOf(view, w, h, x, y), shift = shiftOf(view);
        // The shift was measured in old pixels, so it is scaled too: with a pixel of 0.01 and dx =
        // 10 it is -0.1, and factor 0.5 makes it -0.05, which is 10 of the new 0.005 pixels.
        auto moved = [&](TComplex c) {
            return CAdd(CAdd(p, TComplex{(c.Re - p.Re) * factor, (c.Im - p.Im) * factor}),
                        TComplex{shift.Re * factor, shift.Im * factor});
        };
        const TView next{moved(view.BottomLeft), moved(view.BottomRight), moved(view.TopLeft)};
        // Written as a negated comparison so that a NaN width is refused as well.
        if (!(ViewWidth(next) <= kMaxViewWidth) || !std::isfinite(ViewWidth(next))) {
            error = TrText("ViewDepth", "これ以上は縮小できません");
            return false;
        }
        if (!TurnsDeep(kind, next, w)) {
            out = TAnyView{false, next, {}, 0};
            return true;
        }
    }
    const TDeepView from = deep ? *deep : DeepFromView(view, w, h);
    // Relative to the deep centre, as the offsets are.
    const TComplex about = PixelToPlaneOf(from.Offsets, w, h, x, y);
    const TComplex shift = shiftOf(from.Offsets);
    TAnyView next;
    next.Deep = true;
    if (!DeepMovedView(from, about, factor, TComplex{shift.Re * factor, shift.Im * factor}, next.DeepView, error))
        return false;
    next.View = next.DeepView.Offsets;
    next.MaxIter = maxIter;
    if (deep) {
        // Where 80 bits suffice again, the view is an 80-bit one.
        const TComplex c{next.DeepView.CentreRe.ToLongDouble(), next.DeepView.CentreIm.ToLongDouble()};
        const TView plain{CAdd(c, next.View.BottomLeft), CAdd(c, next.View.BottomRight), CAdd(c, next.View.TopLeft)};
        if (!TurnsDeep(kind, plain, w)) {
            out = TAnyView{false, plain, {}, 0};
            return true;
        }
    }
    out = std::move(next);
    return true;
}

bool SequenceFrameView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
                       const TSelection& s, int32_t n, int32_t k, TAnyView& out, std::string& error)
{
    const TFrameSquare f = FrameSquare(w, h, s.X, s.Y, s.Size, s.Angle, n, k);
    if (!ZoomedView(kind, view, deep, maxIter, w, h, TSelection{f.X, f.Y, f.Size, f.Angle}, out, error)) return false;
    // Replaces the image's own limit, which ZoomedView has just stored.
    if (!deep && out.Deep) out.MaxIter = ComputeMaxIter(out.View, w, h);
    return true;
}

bool SequenceReachable(TViewKind kind, const TView& view, const TDeepView* deep, int32_t w, int32_t h,
                       const TSelection& s, int32_t n, std::string& error)
{
    // The view is thrown away and only success counts, so a limit of 0 will do.
    TAnyView last;
    if (SequenceFrameView(kind, view, deep, 0, w, h, s, n, n - 1, last, error)) return true;
    error = TrText("ViewDepth", "連続拡大の最後のコマが細かすぎます: ") + error;
    return false;
}
