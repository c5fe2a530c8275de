/*
 * Extends the frame count form with a grey, word-wrapped notice above the count field. The base
 * constructor makes the shared controls and their connections first; this one then only adds the
 * label and moves the rest below it.
 */
#include "sequence/PicCntDialog2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/Application.h"
#include "widgets/UpDown.h"
#include "base/Translation.h"

TfrmPicCntDialog2* frmPicCntDialog2 = nullptr;

TfrmPicCntDialog2::TfrmPicCntDialog2(QWidget* parent)
    : TfrmPicCntDialog(parent, QStringLiteral("frmPicCntDialog2"), QStringLiteral("frmPicCntDialog2"), 283, 200)
{
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 8, 265, 113);
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this the label leaves its background unpainted and the Window colour set below would
    // not show.
    Label2->setAutoFillBackground(true);
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::WindowText, QColor(55, 52, 107));
    Label2->setPalette(pal);
    Label2->setFont(FormFont(16));
    Label2->setText(Tr("PicCntDialog2",
                       "　この機能は、現在表示されているウインドウ全てについて、連続拡大を行います。連続拡大終了後は自"
                       "動的に画像がセーブされます。"
                       "セーブされる場所はカレントディレクトリで、ファイル名は自動生成されますので注意してください。"));
    // The notice ends at y = 8 + 113 = 121, so the inherited controls start at 128.
    Label1->move(Label1->x(), 128);
    edtPicCnt->move(edtPicCnt->x(), 144);
    UpDown1->move(UpDown1->x(), 144);
    BitBtn1->move(128, 168);
    BitBtn2->move(32, 168);
}
