/*
 * Lets the user choose a set family, an image width and a thread count, then opens and computes a
 * matching window. The constructor lays out the controls and hands OK to ConnectOk, which runs
 * BitBtn1Click and accepts the dialog when it returns. An entry refused by WholeEntry, or a
 * failure while the window is set up, travels back to ConnectOk as an exception, and the dialog
 * stays open.
 */
#include "app/CalcSpec.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/DialogEntry.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/UpDown.h"
#include "base/Translation.h"

TfrmCalcSpec* frmCalcSpec = nullptr;

TfrmCalcSpec::TfrmCalcSpec(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmCalcSpec"), Tr("CalcSpec", "集合の選択"), 531, 282);
    // The order of the captions fixes which button stands for which family; BitBtn1Click relies on
    // it when it picks the window class.
    const TKindButtons kinds = MakeKindButtons(this, 137,
                                               {Tr("CalcSpec", "マンデルブロー集合＆ジュリア集合"),
                                                Tr("CalcSpec", "マンデルブロー集合＆ジュリア集合（Ｚ←Ｚ＾３＋Ｃ）"),
                                                Tr("CalcSpec", "マンデルブロー集合＆ジュリア集合（Ｚ←Ｚ＾４＋Ｃ）")});
    GroupBox1 = kinds.Group;
    RadioButton1 = kinds.Buttons[0];
    RadioButton2 = kinds.Buttons[1];
    RadioButton3 = kinds.Buttons[2];

    Label1 = MakeLabel(this, "Label1", Tr("CalcSpec", "幅"), QPoint(24, 176));
    const TEditUpDown width = MakeEditUpDown(this, QStringLiteral("edtWidth"), QStringLiteral("UpDown1"), 80, 176, 121,
                                             20, 100, 1200, 10, 200);
    edtWidth = width.Edit;
    UpDown1 = width.UpDown;
    Label3 = MakeLabel(this, "Label3", Tr("CalcSpec", "スレッド数"), QPoint(24, 200));
    const TEditUpDown threads =
        MakeEditUpDown(this, QStringLiteral("edtThread"), QStringLiteral("UpDown3"), 80, 200, 121, 20, 1, 8, 1, 1);
    edtThread = threads.Edit;
    UpDown3 = threads.UpDown;

    BitBtn2 = MakeButton(this, "BitBtn2", Tr("CalcSpec", "ｷｬﾝｾﾙ"), QRect(448, 216, 75, 25));
    SetCancelGlyph(BitBtn2);
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"), QRect(448, 248, 75, 25));
    SetOkGlyph(BitBtn1);
    BitBtn1->setDefault(true);
    ConnectOk(this, BitBtn1, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(GroupBox1, edtWidth);
    setTabOrder(edtWidth, edtThread);
    setTabOrder(edtThread, UpDown1);
    setTabOrder(UpDown1, UpDown3);
    setTabOrder(UpDown3, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

TfrmManderu* TfrmCalcSpec::BitBtn1Click()
{
    // Every text is converted and checked before a window exists, so an
    // error leaves no stray window behind.
    const int32_t width = WholeEntry(edtWidth, Tr("CalcSpec", "幅"), kMaxWidth);
    const int32_t threads = WholeEntry(edtThread, Tr("CalcSpec", "スレッド数"), kMaxThreads);
    TfrmManderu* w = nullptr;
    if (RadioButton1->isChecked()) w = new TfrmManderu(this);
    else if (RadioButton2->isChecked()) w = new TfrmManderu2(this);
    else if (RadioButton3->isChecked()) w = new TfrmManderu3(this);
    // Not expected in use: MakeKindButtons checks the first button, and radio buttons in one group
    // keep one checked.
    if (!w) return nullptr;
    try {
        // The image is square, so the single width entry also serves as the height.
        w->SetCalcWidth(width);
        w->SetCalcHeight(width);
        w->SetThreadCount(threads);
    } catch (const EFractalError&) {
        w->Release();  // the buffer could not be had: no half-made window stays
        // Rethrown so that ConnectOk shows the message and leaves the dialog open with its
        // entries.
        throw;
    }
    w->SetImageSize(width, width);
    w->StartCalc();
    // TfrmMain::ExecOpening activates the new window again after the dialog has closed, because
    // closing may move the focus elsewhere.
    ActivateChildForm(w);
    return w;
}
