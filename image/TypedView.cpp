#include "image/TypedView.h"
#include "image/ViewDepth.h"

#include "deep/DeepView.h"

bool TypedView(TViewKind kind, std::string_view re, std::string_view im, TComplex centre, long double width, int32_t w,
               int32_t h, TSavedView& out, std::string& error)
{
    TSavedView view;
    view.Kind = kind;
    view.Width = w;
    view.Height = h;
    view.View = CentredRect(centre, width, w, h);
    view.MaxIter = ComputeMaxIter(view.View, w, h);
    // Past the wall the typed digits make a deep view of their own.
    if (PastTheWall(view.View, w)) {
        TDeepView deep;
        if (!DeepCentreFromText(re, im, CentredRect(TComplex{0.0L, 0.0L}, width, w, h), deep, error)) return false;
        view.Deep = true;
        view.CentreRe = deep.CentreRe.ToDecimal();
        view.CentreIm = deep.CentreIm.ToDecimal();
        view.View = deep.Offsets;
        view.MaxIter = ComputeMaxIter(view.View, w, h);
        // A new deep view: colours stretched over its smooth counts, and a
        // limit that finds itself from the rule's on.
        view.Coloring = kDeepColoring;
        view.AutoLimit = true;
    }
    out = std::move(view);
    return true;
}
