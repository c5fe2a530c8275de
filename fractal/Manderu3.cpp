#include "fractal/Manderu3.h"

#include "fractal/Julia.h"

TfrmManderu3::TfrmManderu3(QObject* source) : TfrmManderu(source, QStringLiteral("frmManderu3"))
{
    SetDefaultView(MakeComplex(-1.35L, -1.35L), 1.35L, 1.35L);
}

TfrmManderu* TfrmManderu3::NewSameKind(QObject* source) { return new TfrmManderu3(source); }
TManderuThread* TfrmManderu3::NewCalcThread() { return new TManderu3Thread(true); }
void TfrmManderu3::btnMigClick()
{
    if (FSelSize <= 0.0L) return;
    MigrateTo(new TfrmJulia3(this));
}

void TManderu3Thread::Execute() { RunBand<4, false>(); }
