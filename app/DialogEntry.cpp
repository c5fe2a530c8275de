#include "app/DialogEntry.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "common/Errors.h"
#include "common/Forms.h"

ERefusedEntry::ERefusedEntry(QLineEdit* field, const QString& message) : EFractalError(message), FField(field) {}

int32_t WholeEntry(QLineEdit* edit, const QString& name, int32_t max)
{
    int32_t value = 0;
    try {
        value = StrToInt(edit->text());
    } catch (const EFractalError& e) {
        throw ERefusedEntry(edit, name + QStringLiteral("：") + e.Message());
    }
    if (value < 1 || value > max)
        throw ERefusedEntry(edit, QStringLiteral("%1は 1 から %2 までの整数で指定してください（%3 は扱えません）")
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
