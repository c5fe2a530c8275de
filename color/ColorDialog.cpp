/*
 * Edits working copies of three colour channels and a coloring in a modal dialog, and writes them
 * back to the caller only when it is accepted. Execute loads the copies, the strips read them at
 * paint time, and the coloring controls write into them. A channel's curve is edited in the nested
 * dialog frmUniColorDialog, whose intermediate curves reach the caller's preview without touching
 * the working channel. Control changes and curve edits both end in Preview, which does nothing
 * while no callback is installed.
 */
#include "color/ColorDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "color/StripBox.h"
#include "color/UniColorDialog.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

TfrmColorDialog* frmColorDialog = nullptr;

TfrmColorDialog::TfrmColorDialog(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmColorDialog"), QStringLiteral("配色の調整"), 320, 231);
    // The colour function reads the channel fields anew whenever the strip paints, so a changed
    // channel needs an update() and no new strip.
    auto strip = [this](const char* name, int y, std::function<TColor(long double)> colourAt) {
        auto* s = new TStripBox(QString::fromLatin1(name), this, std::move(colourAt));
        s->setGeometry(8, y, 225, 25);
        return s;
    };
    pbRed = strip("pbRed", 8, [this](long double l) { return ChannelValue(FRed, l); });
    pbGreen = strip("pbGreen", 40, [this](long double l) { return ChannelValue(FGreen, l); });
    pbBlue = strip("pbBlue", 72, [this](long double l) { return ChannelValue(FBlue, l); });
    // OR joins the channels without carries as long as their values share no bits: 0x0000FF |
    // 0x00FF00 gives 0x00FFFF, which the strip paints as yellow.
    pbColor = strip("pbColor", 104, [this](long double l) {
        return ChannelValue(FRed, l) | ChannelValue(FGreen, l) | ChannelValue(FBlue, l);
    });
    auto button = [this](const char* name, const QString& caption, int x, int y) {
        return MakeButton(this, name, caption, QRect(x, y, 75, 25));
    };
    btnRed = button("btnRed", QStringLiteral("赤"), 240, 8);
    btnGreen = button("btnGreen", QStringLiteral("緑"), 240, 40);
    btnBlue = button("btnBlue", QStringLiteral("青"), 240, 72);
    lblLevel = MakeLabel(this, "lblLevel", QStringLiteral("段階"), QPoint(8, 140));
    cmbLevel = new QComboBox(this);
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    cmbLevel->addItems({QStringLiteral("標準"), QStringLiteral("画像に合わせる"), QStringLiteral("周期")});
    cmbLevel->setGeometry(48, 136, 121, 22);
    lblPeriod = MakeLabel(this, "lblPeriod", QStringLiteral("周期"), QPoint(176, 140));
    edtPeriod = new QDoubleSpinBox(this);
    edtPeriod->setObjectName(QStringLiteral("edtPeriod"));
    // Decimals come before the range because the spin box rounds its bounds to them: at Qt's
    // default of two decimals, 0.001 would become 0 and a zero period could be entered.
    edtPeriod->setDecimals(3);
    edtPeriod->setRange(0.001, 1000.0);
    edtPeriod->setSingleStep(0.025);
    edtPeriod->setGeometry(208, 136, 107, 22);
    chkSmooth = new QCheckBox(QStringLiteral("滑らかな反復回数"), this);
    chkSmooth->setObjectName(QStringLiteral("chkSmooth"));
    chkSmooth->setGeometry(8, 168, 225, 22);
    // Connected only now because filling the empty combo box already moves its index from -1 to 0.
    // ColoringChanged reads all three controls, and at that point two of them did not exist yet.
    connect(cmbLevel, &QComboBox::currentIndexChanged, this, [this] { ColoringChanged(); });
    connect(edtPeriod, &QDoubleSpinBox::valueChanged, this, [this] { ColoringChanged(); });
    connect(chkSmooth, &QCheckBox::toggled, this, [this] { ColoringChanged(); });
    BitBtn1 = button("BitBtn1", QStringLiteral("OK"), 240, 200);
    SetOkGlyph(BitBtn1);
    BitBtn2 = button("BitBtn2", QStringLiteral("ｷｬﾝｾﾙ"), 152, 200);
    SetCancelGlyph(BitBtn2);
    BitBtn1->setDefault(true);
    connect(btnRed, &QPushButton::clicked, this, [this] { Guarded([this] { btnRedClick(); }); });
    connect(btnGreen, &QPushButton::clicked, this, [this] { Guarded([this] { btnGreenClick(); }); });
    connect(btnBlue, &QPushButton::clicked, this, [this] { Guarded([this] { btnBlueClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(btnRed, btnGreen);
    setTabOrder(btnGreen, btnBlue);
    setTabOrder(btnBlue, cmbLevel);
    setTabOrder(cmbLevel, edtPeriod);
    setTabOrder(edtPeriod, chkSmooth);
    setTabOrder(chkSmooth, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

int TfrmColorDialog::Execute(TColorChannel& red, TColorChannel& green, TColorChannel& blue, TColoring& coloring,
                             TPreview preview)
{
    FRed = red;
    FGreen = green;
    FBlue = blue;
    FColoring = coloring;
    ShowColoring();
    // Set after the controls are filled and emptied once exec returns, so the callback and
    // whatever it captured are held only while the dialog runs.
    FPreview = std::move(preview);
    RepaintStrips();
    const int result = exec();
    FPreview = nullptr;
    if (result == QDialog::Accepted) {
        red = FRed;
        green = FGreen;
        blue = FBlue;
        coloring = FColoring;
    } else {
        // Cancel puts the caller's untouched values back into the public fields, which the curve
        // editor's palette strip also reads. FPreview is already empty, so this is not reported; a
        // caller that drew previews has to redraw from its own values.
        FRed = red;
        FGreen = green;
        FBlue = blue;
        FColoring = coloring;
    }
    return result;
}

void TfrmColorDialog::ShowColoring()
{
    // Without the blockers the first setter would run ColoringChanged, which copies all three
    // controls into FColoring. Loading Cycle with period 0.5 while the box still shows 1 would
    // then overwrite the 0.5 before it was displayed.
    const QSignalBlocker a(cmbLevel), b(edtPeriod), c(chkSmooth);
    cmbLevel->setCurrentIndex(int(FColoring.Mode));
    edtPeriod->setValue(FColoring.Period);
    edtPeriod->setEnabled(FColoring.Mode == TLevelMode::Cycle);
    chkSmooth->setChecked(FColoring.Smooth);
}

void TfrmColorDialog::ColoringChanged()
{
    // The combo box reports -1 when nothing is selected; the clamp turns that into 0, so the cast
    // gets 0, 1 or 2.
    FColoring.Mode = TLevelMode(std::clamp(cmbLevel->currentIndex(), 0, 2));
    FColoring.Period = edtPeriod->value();
    FColoring.Smooth = chkSmooth->isChecked();
    edtPeriod->setEnabled(FColoring.Mode == TLevelMode::Cycle);
    Preview();
}

void TfrmColorDialog::btnRedClick() { EditChannel(FRed); }
void TfrmColorDialog::btnGreenClick() { EditChannel(FGreen); }
void TfrmColorDialog::btnBlueClick() { EditChannel(FBlue); }

void TfrmColorDialog::EditChannel(TColorChannel& channel)
{
    // The callback keeps a reference to the working channel, which is valid because the editor
    // runs modally and drops the callback before returning. If no editor exists, only the repaint
    // and the preview below take place.
    if (frmUniColorDialog)
        frmUniColorDialog->Execute(channel, [this, &channel](const TColorChannel& now) { Preview(&channel, &now); });
    RepaintStrips();
    Preview();  // as kept: edited on OK, as before on Cancel
}

void TfrmColorDialog::Preview(const TColorChannel* editing, const TColorChannel* edited)
{
    if (!FPreview) return;
    // The channel being edited is recognised by its address, not its contents, so two equal
    // channels are not confused. While FRed is edited, the caller gets the edited curve, FGreen
    // and FBlue. With the default null arguments no address matches and edited is not
    // dereferenced.
    auto pick = [&](const TColorChannel& c) -> const TColorChannel& { return &c == editing ? *edited : c; };
    FPreview(pick(FRed), pick(FGreen), pick(FBlue), FColoring);
}

void TfrmColorDialog::RepaintStrips()
{
    for (TStripBox* strip : {pbRed, pbGreen, pbBlue, pbColor}) strip->update();
}
