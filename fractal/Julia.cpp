/*
 * Sets up the Julia windows, whose constant lives in their image, and opens one from a selection
 * made in another window.
 */
#include "fractal/Julia.h"

#include <QPushButton>

#include "widgets/Forms.h"

TfrmJulia::TfrmJulia(QObject* source) : TfrmJulia(source, QStringLiteral("frmJulia"), TViewKind::Julia) {}

TfrmJulia::TfrmJulia(QObject* source, const QString& formName, TViewKind kind)
    : TfrmManderu(source, formName, kind), FJuliaC(Image().JuliaC())
{
    btnMig->hide();
    // Only a Julia source passes its constant on; with another source the image keeps its own.
    if (auto* julia = dynamic_cast<TfrmJulia*>(source)) Image().SetJuliaC(julia->FJuliaC);
}

void TfrmJulia::SetJuliaC(TComplex c)
{
    CheckNotCalculating();
    Image().SetJuliaC(c);
}

TfrmManderu* TfrmJulia::NewSameKind(QObject* source) { return new TfrmJulia(source); }
TfrmManderu* TfrmJulia2::NewSameKind(QObject* source) { return new TfrmJulia2(source); }
TfrmManderu* TfrmJulia3::NewSameKind(QObject* source) { return new TfrmJulia3(source); }

// Migration: the selection's centre becomes the constant of a new Julia
// window of this window's power.
void TfrmManderu::MigrateTo(TfrmJulia* julia)
{
    // The constant goes in before StartCalc, since SetJuliaC throws during a calculation.
    // PlanePoint includes a deep view's centre.
    julia->SetJuliaC(Image().PlanePoint(FSelX, FSelY));
    julia->StartCalc();
    ActivateChildForm(julia);
}

void TfrmManderu::btnMigClick()
{
    if (FSelSize <= 0.0L) return;
    MigrateTo(new TfrmJulia(this));
}
