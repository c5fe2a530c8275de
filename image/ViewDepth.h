#pragma once
// One rule for whether a view is computed in 80 bits or deep, used by the
// zoom, the go-to dialog, saved views, the renderer and every frame of a
// sequence, so that the same view is computed the same way by every path.
// Qt-free.

#include <cstdint>
#include <string>

#include "core/Selection.h"
#include "core/View.h"
#include "deep/DeepView.h"
#include "image/SavedView.h"

// Whether an 80-bit view w pixels across is to be computed deep: past the
// wall, for every kind.
inline bool TurnsDeep(TViewKind, const TView& view, int32_t w) { return PastTheWall(view, w); }

// A view of either depth: 80-bit corners, or a deep centre with its offsets.
struct TAnyView {
    bool Deep = false;
    TView View{};  // the corners, or a deep view's offsets
    TDeepView DeepView;
    int32_t MaxIter = 0;  // a deep view's limit
};

// The view the selection square `s` of a w x h image opens: a deep image's
// is deep, an 80-bit image's turns deep past the wall. `deep` is the
// image's deep view or nullptr. False with a Japanese message (UTF-8) when
// the view would be narrower than deep views go. A deep view takes the
// image's limit `maxIter`.
bool ZoomedView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
                const TSelection& s, TAnyView& out, std::string& error);

// The view of a w x h image moved in place: scaled by `factor` about pixel
// position (x, y) (that point stays under it; factor < 1 zooms in), then
// shifted by (dx, dy) pixels (the picture follows a drag). An 80-bit view
// turns deep past the wall with the limit `maxIter`, as the zoom does; a
// deep one turns 80-bit again where 80 bits suffice. False with a Japanese
// message (UTF-8) when the view would leave the range views go to.
bool MovedView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
               long double x, long double y, long double factor, long double dx, long double dy, TAnyView& out,
               std::string& error);

// Frame k of n of the sequence from that image and square, by the same rule.
// A deep image's frames take its limit; an 80-bit image's deep frames go on
// with the rule its 80-bit frames follow, so the limit carries on across
// the wall.
bool SequenceFrameView(TViewKind kind, const TView& view, const TDeepView* deep, int32_t maxIter, int32_t w, int32_t h,
                       const TSelection& s, int32_t n, int32_t k, TAnyView& out, std::string& error);

// Whether every frame of such a sequence can be made (the last is the
// narrowest): checked before the first frame is computed.
bool SequenceReachable(TViewKind kind, const TView& view, const TDeepView* deep, int32_t w, int32_t h,
                       const TSelection& s, int32_t n, std::string& error);
