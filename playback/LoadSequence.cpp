#include "playback/LoadSequence.h"

#include "common/Forms.h"

TfrmLoadSequence* frmLoadSequence = nullptr;

TfrmLoadSequence::TfrmLoadSequence(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmLoadSequence"), QStringLiteral("連続再生"), 465, 339);
}
