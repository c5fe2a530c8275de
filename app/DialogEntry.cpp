/*
 * Shared parts of the dialogs that open a fractal window. WholeEntry turns a field's text into a
 * number or throws ERefusedEntry, which carries the field along. ConnectOk catches that exception,
 * selects the field and shows the message, while MakeKindButtons builds the radio buttons.
 */
#include "app/DialogEntry.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

ERefusedEntry::ERefusedEntry(QLineEdit* field, const QString& message) : EFractalError(message), FField(field) {}

int32_t WholeEntry(QLineEdit* edit, const QString& name, int32_t max)
{
    int32_t value = 0;
    try {
        value = StrToInt(edit->text());
    } catch (const EFractalError& e) {
        throw ERefusedEntry(edit, Tr("DialogEntry", "%1：%2").arg(name, e.Message()));
    }
    // Both ends are allowed: with a max of 64, the entries 1 and 64 pass while 0 and 65 are
    // refused.
    if (value < 1 || value > max)
        throw ERefusedEntry(edit, Tr("DialogEntry", "%1は 1 から %2 までの整数で指定してください（%3 は扱えません）")
                                      .arg(name)
                                      .arg(max)
                                      .arg(value));
    return value;
}

void ConnectOk(QDialog* dialog, QPushButton* ok, std::function<void()> open)
{
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, open = std::move(open)] {
        QString message;
        try {
            open();
            dialog->accept();
            return;
        } catch (const ERefusedEntry& e) {
            // This handler has to precede the one for the base class EFractalError, which would
            // otherwise catch the refusal and leave the field unselected.
            message = e.Message();
            if (QLineEdit* field = e.Field()) {
                field->setFocus();
                field->selectAll();
            }
        } catch (const EFractalError& e) {
            message = e.Message();
        }
        ShowError(message);
    });
}

TKindButtons MakeKindButtons(QWidget* parent, int height, const QStringList& captions)
{
    TKindButtons kinds{new QGroupBox(parent), {}};
    kinds.Group->setObjectName(QStringLiteral("GroupBox1"));
    kinds.Group->setGeometry(16, 16, 497, height);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], kinds.Group);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        r->setGeometry(8, 24 + 24 * i, 480, 17);
        kinds.Buttons.push_back(r);
    }
    // Needs at least one caption, since the first button is taken without a test.
    kinds.Buttons[0]->setChecked(true);
    return kinds;
}
