/*
 * Decides the depth of a zoomed view in one place. SequenceFrameView turns frame k into a square
 * and passes it through ZoomedView, and SequenceReachable tries the last frame the same way, so
 * single zooms and sequences cross the wall at the same point.
 */
#include "image/ViewDepth.h"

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
    // Built apart from out, so a failure leaves the caller's view as it was.
    TAnyView next;
    next.Deep = true;
    if (!DeepSelectionView(from, w, h, s, next.DeepView, error)) return false;
    next.View = next.DeepView.Offsets;
    next.MaxIter = maxIter;
    out = std::move(next);
    return true;
}

bool SequenceFrameView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
                       const TSelection& s, int32_t n, int32_t k, TAnyView& out, std::string& error)
{
    const TFrameSquare f = FrameSquare(w, h, s.X, s.Y, s.Size, s.Angle, n, k);
    if (!ZoomedView(kind, view, deep, maxIter, w, h, TSelection{f.X, f.Y, f.Size, f.Angle}, out, error)) return false;
    // ZoomedView has just copied maxIter, which belongs to the 80-bit image; the frame's own limit
    // replaces it.
    if (!deep && out.Deep) out.MaxIter = ComputeMaxIter(out.View, w, h);
    return true;
}

bool SequenceReachable(TViewKind kind, const TView& view, const TDeepView* deep, int32_t w, int32_t h,
                       const TSelection& s, int32_t n, std::string& error)
{
    TAnyView last;
    // Frames count from 0. The limit of 0 does not matter because the view is discarded.
    if (SequenceFrameView(kind, view, deep, 0, w, h, s, n, n - 1, last, error)) return true;
    error = "連続拡大の最後のコマが細かすぎます: " + error;
    return false;
}
