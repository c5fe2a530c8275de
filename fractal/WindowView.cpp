/*
 * Turns a fractal window into a saved view, and a saved view back into a window that computes it.
 * Opening first refuses what does not fit in memory, then creates the window for the saved kind,
 * loads size, colours and view, and only then starts the calculation. Refusals are thrown as
 * EFractalError.
 */
#include "fractal/WindowView.h"

#include "image/DeepJobBudget.h"
#include "image/ImageSaving.h"

#include "base/ImageFile.h"
#include "base/Memory.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "image/KindThreads.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

#include <optional>

TSavedView SavedViewOf(const TfrmManderu* w)
{
    const TSelection selection = w->Selection();
    return w->Image().Saved(w->FThreadCount, &selection);
}

// The size check counts 4 bytes for a pixel and 4 for each of its Samples × Samples values: 1000 ×
// 1000 with 2 samples takes 20 bytes a pixel, 20 MB in all. It multiplies in 64 bits, as the
// product can pass the range of an int.
TfrmManderu* OpenSavedView(const TSavedView& v)
{
    const std::optional<TDeepView> deep = v.Deep ? std::optional<TDeepView>(DeepViewOf(v)) : std::nullopt;
    // A limit whose orbit does not fit is refused before any window opens.
    if (v.Deep) {
        if (const QString refusal = DeepMemoryRefusal(v.MaxIter, IsJuliaKind(v.Kind)); !refusal.isEmpty())
            throw EFractalError(refusal);
    }
    // The values and the image painted from them, as the window will hold them.
    if (!FitsInMemory(uint64_t(v.Width) * uint64_t(v.Height) * (4 + 4 * uint64_t(v.Samples) * uint64_t(v.Samples))))
        throw EFractalError(
            Tr("WindowView", "メモリが足りません。%1 × %2 の画像を確保できません").arg(v.Width).arg(v.Height));
    TfrmManderu* w = nullptr;
    switch (v.Kind) {
    case TViewKind::Manderu: w = new TfrmManderu(nullptr); break;
    case TViewKind::Manderu2: w = new TfrmManderu2(nullptr); break;
    case TViewKind::Manderu3: w = new TfrmManderu3(nullptr); break;
    case TViewKind::Julia: w = new TfrmJulia(nullptr); break;
    case TViewKind::Julia2: w = new TfrmJulia2(nullptr); break;
    case TViewKind::Julia3: w = new TfrmJulia3(nullptr); break;
    }
    // The window has no parent that would delete it, so a refused setting must release it here.
    try {
        w->SetSamples(v.Samples);
        w->SetCalcWidth(v.Width);
        w->SetCalcHeight(v.Height);
        w->SetThreadCount(v.Threads);
    } catch (const EFractalError&) {
        w->Release();  // no half-made window stays
        throw;
    }
    w->SetRed(v.Red);
    w->SetGreen(v.Green);
    w->SetBlue(v.Blue);
    w->SetColoring(v.Coloring);
    w->SetImageSize(v.Width, v.Height);
    if (deep) {
        w->SetDeepView(*deep, v.MaxIter, v.Rounds);
        w->SetAutoLimit(v.AutoLimit);
    } else {
        w->SetBottomLeft(v.View.BottomLeft);
        w->SetBottomRight(v.View.BottomRight);
        w->SetTopLeft(v.View.TopLeft);
    }
    // The constant shapes the whole picture, so it has to be set before StartCalc.
    if (auto* julia = qobject_cast<TfrmJulia*>(w)) julia->SetJuliaC(v.JuliaC);
    if (v.HasSelection) w->RestoreSelection(v.Selection);
    w->StartCalc();
    ActivateChildForm(w);
    return w;
}
