#include "fractal/Manderu2.h"

#include "fractal/Julia.h"

TfrmManderu2::TfrmManderu2(QObject* source) : TfrmManderu(source, QStringLiteral("frmManderu2"))
{
    SetDefaultView(MakeComplex(-1.35L, -1.35L), 1.35L, 1.35L);
}

TfrmManderu* TfrmManderu2::NewSameKind(QObject* source) { return new TfrmManderu2(source); }
TManderuThread* TfrmManderu2::NewCalcThread() { return new TManderu2Thread(true); }
void TfrmManderu2::btnMigClick()
{
    if (FSelSize <= 0.0L) return;
    MigrateTo(new TfrmJulia2(this));
}

void TManderu2Thread::Execute() { RunBand<3, false>(); }
