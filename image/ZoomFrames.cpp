/*
 * Makes each frame of a zoom by scaling the target's corner offsets about its centre, then
 * choosing 80-bit or deep for the result. Centred splits the target into centre and offsets for
 * both the check and the frames. A frame depends only on the zoom and k, so frames can be made in
 * any order, but CheckZoom has to pass first because ZoomFrameView does not test the counts or
 * widths again.
 */
#include "image/ZoomFrames.h"

#include <cmath>

#include "core/Translate.h"
#include "core/ZoomMath.h"
#include "deep/DeepView.h"
#include "image/ViewDepth.h"

namespace {
TComplex Scale(TComplex a, long double f) { return TComplex{a.Re * f, a.Im * f}; }

TView ScaleView(const TView& v, long double f)
{
    return TView{Scale(v.BottomLeft, f), Scale(v.BottomRight, f), Scale(v.TopLeft, f)};
}

TView Shift(const TView& v, TComplex by)
{
    return TView{CAdd(v.BottomLeft, by), CAdd(v.BottomRight, by), CAdd(v.TopLeft, by)};
}

// The target's centre to 80 bits and its corners around it.
struct TCentred {
    TComplex Centre;
    TView Offsets;
    mpfr_prec_t Bits = 0;  // a deep target's precision
};

bool Centred(const TSavedView& t, TCentred& out, std::string& error)
{
    if (t.Deep) {
        TDeepView deep;
        if (!DeepCentreFromText(t.CentreRe, t.CentreIm, t.View, deep, error, t.CentreBits)) return false;
        out =
            TCentred{TComplex{deep.CentreRe.ToLongDouble(), deep.CentreIm.ToLongDouble()}, t.View, ViewPrecision(deep)};
        return true;
    }
    // Bottom-right and top-left are opposite corners, so their midpoint is the centre even of a
    // turned view.
    const TComplex centre = Scale(CAdd(t.View.BottomRight, t.View.TopLeft), 0.5L);
    out = TCentred{centre, Shift(t.View, TComplex{-centre.Re, -centre.Im}), 0};
    return true;
}
}  // namespace

bool CheckZoom(const TZoom& zoom, std::string& error)
{
    if (zoom.Frames < 2 || zoom.HoldFrames < 0 || ZoomMovingFrames(zoom) < 2) {
        error = zoom.HoldFrames ? TrText("ZoomFrames", "ズームには止めるコマのほかに 2 コマ以上が要ります")
                                : TrText("ZoomFrames", "ズームには 2 コマ以上が要ります");
        return false;
    }
    const long double target = ViewWidth(zoom.Target.View);
    if (!(std::isfinite(zoom.FromWidth) && zoom.FromWidth > target && zoom.FromWidth <= 1e6L)) {
        error = TrText("ZoomFrames", "最初のコマの幅は目標の幅より大きく 1e6 までにしてください");
        return false;
    }
    TCentred c;
    return Centred(zoom.Target, c, error);
}

bool ZoomFrameView(const TZoom& zoom, int32_t k, TSavedView& out, std::string& error)
{
    const TSavedView& t = zoom.Target;
    TCentred c;
    if (!Centred(t, c, error)) return false;
    TSavedView f = t;
    f.HasSelection = false;
    f.AutoLimit = false;
    const int32_t w = t.Width, h = t.Height;
    const int32_t moving = ZoomMovingFrames(zoom);
    // With 10 frames and 3 held, moving is 7 and frames 6 to 9 are all the target itself.
    const bool last = k >= moving - 1;
    const long double target = ViewWidth(t.View);
    const TView offsets =
        last ? c.Offsets : ScaleView(c.Offsets, ZoomFrameWidth(zoom.FromWidth, target, moving, k, zoom.Ease) / target);
    // An 80-bit target's last frame takes the corners as saved, since subtracting the centre and
    // adding it back could round them.
    const TView flat = last && !t.Deep ? t.View : Shift(offsets, c.Centre);
    // An 80-bit target gives only 80-bit frames. A deep one gives them while the frame is wide
    // enough, and the fields that belong to a deep view are then emptied.
    if (!t.Deep || !TurnsDeep(t.Kind, flat, w)) {
        f.Deep = false;
        f.CentreRe.clear();
        f.CentreIm.clear();
        f.CentreBits = 0;
        f.Rounds.clear();
        f.View = flat;
        f.MaxIter = ComputeMaxIter(flat, w, h);
        out = std::move(f);
        return true;
    }
    f.View = offsets;
    // Stored only when the target needs more bits than this frame's own width would give.
    f.CentreBits = c.Bits > CentrePrecision(ViewWidth(offsets)) ? int32_t(c.Bits) : 0;
    // Every deep frame goes through the target's rounds (while it has
    // pixels left at a limit), so that the limit never falls along the zoom.
    if (zoom.DeepMaxIter) f.Rounds.clear();
    // In order of precedence: the zoom's fixed limit, the last of the target's rounds, the rule's
    // limit for this width, the target's saved limit.
    f.MaxIter = zoom.DeepMaxIter    ? zoom.DeepMaxIter
                : !f.Rounds.empty() ? f.Rounds.back()
                : t.AutoLimit       ? ComputeMaxIter(offsets, w, h)
                                    : t.MaxIter;
    out = std::move(f);
    return true;
}

int32_t ZoomDeepestLimit(const TZoom& zoom)
{
    TSavedView last;
    std::string error;
    if (!ZoomFrameView(zoom, zoom.Frames - 1, last, error) || !last.Deep) return 0;
    return last.MaxIter;
}
