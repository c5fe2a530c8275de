#include "fractal/Julia.h"

#include <QPushButton>

#include "common/Forms.h"

TfrmJulia::TfrmJulia(QObject* source) : TfrmJulia(source, QStringLiteral("frmJulia")) {}

TfrmJulia::TfrmJulia(QObject* source, const QString& formName) : TfrmManderu(source, formName)
{
    btnMig->hide();
    if (auto* julia = dynamic_cast<TfrmJulia*>(source)) {
        FJuliaC = julia->FJuliaC;
    } else {
        FJuliaC = MakeComplex(0.0L, 0.0L);
        SetDefaultView(MakeComplex(-1.5L, -1.5L), 1.5L, 1.5L);
    }
}

void TfrmJulia::SetJuliaC(TComplex c)
{
    CheckNotCalculating();
    FJuliaC = c;
}

TfrmManderu* TfrmJulia::NewSameKind(QObject* source) { return new TfrmJulia(source); }
TManderuThread* TfrmJulia::NewCalcThread() { return new TJuliaThread(true); }
TfrmManderu* TfrmJulia2::NewSameKind(QObject* source) { return new TfrmJulia2(source); }
TManderuThread* TfrmJulia2::NewCalcThread() { return new TJuliaThread2(true); }
TfrmManderu* TfrmJulia3::NewSameKind(QObject* source) { return new TfrmJulia3(source); }
TManderuThread* TfrmJulia3::NewCalcThread() { return new TJuliaThread3(true); }

void TJuliaThread::Execute() { RunBand<2, true>(); }

void TJuliaThread2::Execute() { RunBand<3, true>(); }

void TJuliaThread3::Execute() { RunBand<4, true>(); }

// Migration: the selection's centre becomes the constant of a new Julia
// window of this window's power.
void TfrmManderu::MigrateTo(TfrmJulia* julia)
{
    julia->SetJuliaC(PixelToPlane(FSelX, FSelY));
    julia->StartCalc();
    ActivateChildForm(julia);
}

void TfrmManderu::btnMigClick()
{
    if (FSelSize <= 0.0L) return;
    MigrateTo(new TfrmJulia(this));
}
