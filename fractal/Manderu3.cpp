/*
 * Lets the base window's zoom reopen this quartic kind through NewSameKind.
 */
#include "fractal/Manderu3.h"

#include "fractal/Julia.h"

TfrmManderu3::TfrmManderu3(QObject* source) : TfrmManderu(source, QStringLiteral("frmManderu3"), TViewKind::Manderu3) {}

TfrmManderu* TfrmManderu3::NewSameKind(QObject* source) { return new TfrmManderu3(source); }
void TfrmManderu3::btnMigClick()
{
    // Size is |dx|: a vertical drag opens nothing.
    if (FSelSize <= 0.0L) return;
    MigrateTo(new TfrmJulia3(this));
}
