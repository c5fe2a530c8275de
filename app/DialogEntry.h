#pragma once
// Entries of a dialog that opens a window: each text is checked in turn
// and the first one refused names its field. The dialog then stays open
// with what was typed, the field selected and the message above it.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Error.h"

class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// A refusal that knows its field.
class ERefusedEntry : public EFractalError {
public:
    ERefusedEntry(QLineEdit* field, const QString& message);
    QLineEdit* Field() const { return FField; }

private:
    QPointer<QLineEdit> FField;
};

// A whole number from 1 to max.
int32_t WholeEntry(QLineEdit* edit, const QString& name, int32_t max);

// OK runs `open`; when it returns the dialog is accepted, when it throws
// the dialog stays as it is and the message is shown (after this handler
// has returned).
void ConnectOk(QDialog* dialog, QPushButton* ok, std::function<void()> open);

// Kinds of set as radio buttons RadioButton1, 2, ... in a group box
// GroupBox1 at (16, 16) of the given height, the first checked.
struct TKindButtons {
    QGroupBox* Group;
    QList<QRadioButton*> Buttons;
};
TKindButtons MakeKindButtons(QWidget* parent, int height, const QStringList& captions);
