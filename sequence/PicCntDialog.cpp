/*
 * Builds the small modal form that asks for a number of frames and hands the answer back to the
 * caller. The public constructor passes its name, caption and size to the protected one, which a
 * derived form can call with its own values.
 */
#include "sequence/PicCntDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/UpDown.h"
#include "base/Translation.h"

TfrmPicCntDialog* frmPicCntDialog = nullptr;

TfrmPicCntDialog::TfrmPicCntDialog(QWidget* parent)
    : TfrmPicCntDialog(parent, QStringLiteral("frmPicCntDialog"), Tr("PicCntDialog", "連続拡大設定"), 182, 96)
{
}

TfrmPicCntDialog::TfrmPicCntDialog(QWidget* parent, const QString& name, const QString& caption, int w, int h)
    : QDialog(parent)
{
    SetupDialog(this, name, caption, w, h);
    Label1 = MakeLabel(this, "Label1", Tr("PicCntDialog", "コマ数の指定"), QPoint(16, 16));
    const TEditUpDown count =
        MakeEditUpDown(this, QStringLiteral("edtPicCnt"), QStringLiteral("UpDown1"), 16, 32, 121, 20, 10, 300, 1, 49);
    edtPicCnt = count.Edit;
    UpDown1 = count.UpDown;
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"), QRect(96, 64, 75, 25));
    SetOkGlyph(BitBtn1);
    BitBtn1->setDefault(true);
    BitBtn2 = MakeButton(this, "BitBtn2", Tr("PicCntDialog", "ｷｬﾝｾﾙ"), QRect(16, 64, 75, 25));
    SetCancelGlyph(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the dialog's result code. The text is converted only after OK, so on a cancel count
// keeps the value the caller put in it.
int AskPicCnt(TfrmPicCntDialog* dialog, int32_t& count)
{
    const int result = dialog->exec();
    if (result == QDialog::Accepted) count = StrToInt(dialog->edtPicCnt->text());
    return result;
}
