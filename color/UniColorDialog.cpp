/*
 * Builds the curve editor for one colour channel and runs it modally on a working copy, FChannel.
 * The shape buttons and the three number edits write to that copy; Changed then repaints the
 * strips and hands the copy to the caller's callback. The strips compute their colours from
 * FChannel when painted, so a repaint is all they need after an edit. Execute must load the copy
 * before the dialog shows, because showing it brings the controls into line.
 */
#include "color/UniColorDialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "color/ColorDialog.h"
#include "color/StripBox.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/UpDown.h"
#include "base/Translation.h"

TfrmUniColorDialog* frmUniColorDialog = nullptr;

TfrmUniColorDialog::TfrmUniColorDialog(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmUniColorDialog"), Tr("UniColorDialog", "配色の調整２"), 393, 248);
    PaintBox1 =
        new TStripBox(QStringLiteral("PaintBox1"), this, [this](long double l) { return ChannelValue(FChannel, l); });
    PaintBox1->setGeometry(8, 8, 297, 33);
    Shapes = new QButtonGroup(this);
    Shapes->setExclusive(true);
    for (int n = 1; n <= 6; ++n) {
        const int y = 56 + 24 * (n - 1);
        // Row n holds shape n, plain on the left and reversed on the right, stored at index n - 1:
        // shape 3 sits at y = 104, index 2.
        for (bool reverse : {false, true}) {
            const QString side = reverse ? QStringLiteral("Right") : QStringLiteral("Left");
            auto* rb = new QRadioButton(this);
            rb->setObjectName(QStringLiteral("rb%1%2").arg(side).arg(n));
            rb->setGeometry(reverse ? 112 : 8, y, 17, 17);
            Shapes->addButton(rb);
            auto* pb =
                new TStripBox(QStringLiteral("pb%1%2").arg(side).arg(n), this, [this, n, reverse](long double l) {
                    // A fresh copy at each call, so the picture keeps its own shape and direction
                    // but follows the current bounds, frequency and mask.
                    TColorChannel c = FChannel;
                    c.Shape = n;
                    c.Reverse = reverse;
                    return ChannelValue(c, l);
                });
            pb->setGeometry(reverse ? 136 : 32, y, 73, 17);
            // setChecked does not emit clicked, so FormPaint can select a button without running
            // ShapeClick.
            connect(rb, &QRadioButton::clicked, this, [this, n, reverse] { ShapeClick(n, reverse); });
            (reverse ? rbRight : rbLeft)[n - 1] = rb;
            (reverse ? pbRight : pbLeft)[n - 1] = pb;
        }
    }
    rbLeft[0]->setChecked(true);

    Label1 = MakeLabel(this, "Label1", Tr("UniColorDialog", "上限(%)"), QPoint(216, 64));
    Label2 = MakeLabel(this, "Label2", Tr("UniColorDialog", "下限(%)"), QPoint(216, 88));
    Label3 = MakeLabel(this, "Label3", Tr("UniColorDialog", "周波数"), QPoint(216, 112));
    const TEditUpDown max =
        MakeEditUpDown(this, QStringLiteral("edtMax"), QStringLiteral("UpDown1"), 256, 64, 33, 20, 0, 100, 10, 100);
    const TEditUpDown min =
        MakeEditUpDown(this, QStringLiteral("edtMin"), QStringLiteral("UpDown2"), 256, 88, 33, 20, 0, 100, 10, 0);
    const TEditUpDown freq =
        MakeEditUpDown(this, QStringLiteral("edtFreq"), QStringLiteral("UpDown3"), 256, 112, 33, 20, 1, 20, 1, 1);
    edtMax = max.Edit;
    UpDown1 = max.UpDown;
    edtMin = min.Edit;
    UpDown2 = min.UpDown;
    edtFreq = freq.Edit;
    UpDown3 = freq.UpDown;
    // StrToInt throws on an empty or half-typed number; Guarded turns that into a message instead
    // of letting it unwind through Qt.
    connect(edtMax, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtMaxChange(); }); });
    connect(edtMin, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtMinChange(); }); });
    connect(edtFreq, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtFreqChange(); }); });

    BitBtn2 = MakeButton(this, "BitBtn2", Tr("UniColorDialog", "ｷｬﾝｾﾙ"), QRect(312, 184, 75, 25));
    SetCancelGlyph(BitBtn2);
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"), QRect(312, 216, 75, 25));
    SetOkGlyph(BitBtn1);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The palette with the edited channel in place of its counterpart.
    PaintBox2 = new TStripBox(QStringLiteral("PaintBox2"), this, [this](long double l) {
        TColor c = ChannelValue(FChannel, l);
        if (frmColorDialog) {
            for (TColorChannel other : {frmColorDialog->FRed, frmColorDialog->FGreen, frmColorDialog->FBlue}) {
                // Clears the edited colour from this copy, or the OR below would mix the old curve
                // with the new one. With red (0x0000FF) being edited, FRed's mask becomes 0 and
                // green's 0x00FF00 stays whole.
                other.Mask &= ~FChannel.Mask;
                c |= ChannelValue(other, l);
            }
        }
        return c;
    });
    PaintBox2->setGeometry(8, 208, 297, 33);

    QWidget* order[] = {rbLeft[0],  rbRight[0], rbLeft[1],  edtMax,    edtMin,     rbRight[1], rbLeft[2],
                        rbRight[2], rbLeft[3],  rbRight[3], rbLeft[4], rbRight[4], rbLeft[5],  rbRight[5],
                        edtFreq,    BitBtn1,    BitBtn2,    UpDown1,   UpDown2,    UpDown3};
    // Each call places the second widget after the first, so the chain has to be built from front
    // to back.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

int TfrmUniColorDialog::Execute(TColorChannel& channel, TOnChange onChange)
{
    FChannel = channel;
    FOnChange = std::move(onChange);
    const int result = exec();
    // Dropped as soon as the loop ends, so nothing the callback captured is used after this call.
    FOnChange = nullptr;
    // Cancelling restores the working copy without a callback, so a caller that previews must put
    // its own picture back.
    if (result == QDialog::Accepted) channel = FChannel;
    else FChannel = channel;
    return result;
}

void TfrmUniColorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormPaint();
}

void TfrmUniColorDialog::FormPaint()
{
    // The range check guards the array index; any other shape leaves the selected button as it
    // was.
    if (FChannel.Shape >= 1 && FChannel.Shape <= 6) {
        QRadioButton* rb = (FChannel.Reverse ? rbRight : rbLeft)[FChannel.Shape - 1];
        if (!rb->isChecked()) rb->setChecked(true);
    }
    // Setting a text equal to the one shown fires no change.
    const TColorChannel c = FChannel;
    // setText runs the edit's change handler at once, which stores the same number in FChannel and
    // calls Changed, so the callback can already fire while the dialog is being shown.
    auto sync = [](QLineEdit* edit, int32_t v) {
        const QString text = QString::number(v);
        if (edit->text() != text) edit->setText(text);
    };
    sync(edtMin, c.Lower);
    sync(edtMax, c.Upper);
    sync(edtFreq, c.Freq);
    RepaintAll();
}

void TfrmUniColorDialog::ShapeClick(int shape, bool reverse)
{
    FChannel.Shape = shape;
    FChannel.Reverse = reverse;
    Changed();
}

void TfrmUniColorDialog::edtMaxChange()
{
    // A failed conversion throws before the assignment: the last good bound stays and Changed is
    // not reached.
    FChannel.Upper = StrToInt(edtMax->text());
    Changed();
}

void TfrmUniColorDialog::edtMinChange()
{
    FChannel.Lower = StrToInt(edtMin->text());
    Changed();
}

void TfrmUniColorDialog::edtFreqChange()
{
    FChannel.Freq = StrToInt(edtFreq->text());
    Changed();
}

void TfrmUniColorDialog::Changed()
{
    RepaintAll();
    if (FOnChange) FOnChange(FChannel);
}

void TfrmUniColorDialog::RepaintAll()
{
    // update() only queues a paint, so several changes in a row can share one repaint.
    for (TStripBox* strip : findChildren<TStripBox*>()) strip->update();
}
