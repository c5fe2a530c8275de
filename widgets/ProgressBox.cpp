/*
 * Builds a dialog of label, bar and cancel button and passes values straight through to those
 * child widgets. The working code pushes progress in and learns of a cancel from the signal or the
 * flag, so it must let Qt process events between steps.
 */
#include "widgets/ProgressBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Application.h"
#include "base/Translation.h"

TProgressBox::TProgressBox(QWidget* parent, const QString& name, const QString& caption, const QString& label,
                           int maximum)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFont(FormFont());
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    FLabel = new QLabel(label, this);
    FLabel->setObjectName(QStringLiteral("ProgressLabel"));
    layout->addWidget(FLabel);
    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("ProgressBar"));
    // A maximum of 0 makes Qt show a busy indicator.
    FBar->setRange(0, maximum);
    FBar->setValue(0);
    FBar->setMinimumWidth(300);
    layout->addWidget(FBar);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    FCancel = new QPushButton(Tr("ProgressBox", "ｷｬﾝｾﾙ"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);
    connect(FCancel, &QPushButton::clicked, this, &TProgressBox::reject);
}

// QProgressBar ignores values outside its range: with maximum 10, 11 changes nothing.
void TProgressBox::SetValue(int value) { FBar->setValue(value); }
int TProgressBox::Value() const { return FBar->value(); }
int TProgressBox::Maximum() const { return FBar->maximum(); }
QString TProgressBox::LabelText() const { return FLabel->text(); }
void TProgressBox::SetLabelText(const QString& text) { FLabel->setText(text); }

// Does not call QDialog::reject(), so listeners need canceled(), not rejected() or finished().
void TProgressBox::reject()
{
    if (FCanceled) return;
    // Set before the signal, so slots already see WasCanceled() as true and repeated cancels emit
    // nothing.
    FCanceled = true;
    hide();
    emit canceled();
}
