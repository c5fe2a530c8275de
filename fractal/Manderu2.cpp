/*
 * Makes the shared zoom and Julia steps open windows of this cubic kind.
 */
#include "fractal/Manderu2.h"

#include "fractal/Julia.h"

TfrmManderu2::TfrmManderu2(QObject* source) : TfrmManderu(source, QStringLiteral("frmManderu2"), TViewKind::Manderu2) {}

TfrmManderu* TfrmManderu2::NewSameKind(QObject* source) { return new TfrmManderu2(source); }
void TfrmManderu2::btnMigClick()
{
    // Unset is -1, a plain click 0.
    if (FSelSize <= 0.0L) return;
    MigrateTo(new TfrmJulia2(this));
}
