/*
 * Lets the user edit three colour channels and the way counts are turned into colours, with a live
 * preview while the dialog is open. Execute copies the caller's values into working fields, runs
 * the dialog modally, and copies them back only on OK. ShowColoring carries the working colouring
 * to the controls with their signals blocked; ColoringChanged carries it back and ends in Preview,
 * which hands the working values to the caller's callback. The channel buttons go through
 * EditChannel to a second dialog, whose unfinished channel is previewed in place of the stored
 * one.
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
#include "base/Translation.h"

TfrmColorDialog* frmColorDialog = nullptr;

TfrmColorDialog::TfrmColorDialog(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmColorDialog"), Tr("ColorDialog", "配色の調整"), 320, 343);
    // The colour functions capture the dialog and read its channel fields when they are called, so
    // a changed channel needs only a repaint of the strip, not a new function.
    auto strip = [this](const char* name, int y, std::function<TColor(long double)> colourAt) {
        auto* s = new TStripBox(QString::fromLatin1(name), this, std::move(colourAt));
        s->setGeometry(8, y, 225, 25);
        return s;
    };
    pbRed = strip("pbRed", 8, [this](long double l) { return ChannelValue(FRed, l); });
    pbGreen = strip("pbGreen", 40, [this](long double l) { return ChannelValue(FGreen, l); });
    pbBlue = strip("pbBlue", 72, [this](long double l) { return ChannelValue(FBlue, l); });
    // The three channel values are joined with a bitwise OR, which mixes them correctly as long as
    // each keeps to its own bits of the colour.
    pbColor = strip("pbColor", 104, [this](long double l) {
        return ChannelValue(FRed, l) | ChannelValue(FGreen, l) | ChannelValue(FBlue, l);
    });
    auto button = [this](const char* name, const QString& caption, int x, int y) {
        return MakeButton(this, name, caption, QRect(x, y, 75, 25));
    };
    btnRed = button("btnRed", Tr("ColorDialog", "赤"), 240, 8);
    btnGreen = button("btnGreen", Tr("ColorDialog", "緑"), 240, 40);
    btnBlue = button("btnBlue", Tr("ColorDialog", "青"), 240, 72);
    lblLevel = MakeLabel(this, "lblLevel", Tr("ColorDialog", "段階"), QPoint(8, 140));
    cmbLevel = new QComboBox(this);
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    // The order of the items must match the values of TLevelMode: ShowColoring turns the mode into
    // an index, and ColoringChanged turns the index back into a mode. A new mode also needs the
    // upper bound of the clamp there raised.
    cmbLevel->addItems({Tr("ColorDialog", "標準"), Tr("ColorDialog", "画像に合わせる"), Tr("ColorDialog", "周期")});
    cmbLevel->setGeometry(48, 136, 121, 22);
    lblPeriod = MakeLabel(this, "lblPeriod", Tr("ColorDialog", "周期"), QPoint(176, 140));
    edtPeriod = new QDoubleSpinBox(this);
    edtPeriod->setObjectName(QStringLiteral("edtPeriod"));
    edtPeriod->setDecimals(4);
    // The lower end is the smallest number four decimals can show, which keeps the period above
    // zero.
    edtPeriod->setRange(0.0001, 1000.0);
    edtPeriod->setSingleStep(0.025);
    edtPeriod->setGeometry(208, 136, 107, 22);
    // The cycle turns ln(count + offset) round: the period is how much it
    // grows over one turn (0.693: a turn each doubling of the count).
    const QString cycleTip = Tr(
        "ColorDialog",
        "周期: 色が 1 回りする間に ln(反復回数 + 足す数) が増える量（0.693 なら反復回数が 2 倍になるごとに 1 回り）\n"
        "足す数: 小さな反復回数の色の変わり方を緩める（ズーム動画は目標の最も小さな反復回数）\n"
        "位相: 色を何回り分ずらすか（0 から 1 未満）");
    edtPeriod->setToolTip(cycleTip);
    lblOffset = MakeLabel(this, "lblOffset", Tr("ColorDialog", "足す数"), QPoint(8, 168));
    edtOffset = new QDoubleSpinBox(this);
    edtOffset->setObjectName(QStringLiteral("edtOffset"));
    edtOffset->setDecimals(1);
    edtOffset->setRange(0.0, 1e10);
    edtOffset->setSingleStep(100.0);
    edtOffset->setGeometry(48, 164, 121, 22);
    edtOffset->setToolTip(cycleTip);
    lblPhase = MakeLabel(this, "lblPhase", Tr("ColorDialog", "位相"), QPoint(176, 168));
    edtPhase = new QDoubleSpinBox(this);
    edtPhase->setObjectName(QStringLiteral("edtPhase"));
    edtPhase->setDecimals(3);
    // A phase of 1 is a whole turn and looks the same as 0, so the range ends just short of it and
    // the box wraps round.
    edtPhase->setRange(0.0, 0.999);
    edtPhase->setSingleStep(0.05);
    edtPhase->setWrapping(true);
    edtPhase->setGeometry(208, 164, 107, 22);
    edtPhase->setToolTip(cycleTip);
    chkSmooth = new QCheckBox(Tr("ColorDialog", "滑らかな反復回数"), this);
    chkSmooth->setObjectName(QStringLiteral("chkSmooth"));
    chkSmooth->setGeometry(8, 196, 225, 22);
    // Shading by the distance estimate, which the window computes with its
    // values once it is asked for.
    auto spin = [this](const char* name, double lo, double hi, double step, int decimals, const QRect& at) {
        auto* e = new QDoubleSpinBox(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDecimals(decimals);
        e->setRange(lo, hi);
        e->setSingleStep(step);
        e->setGeometry(at);
        // Connected after the range is set. A new box holds 0, so a range from 0.1 moves its value
        // and emits the signal; ColoringChanged would then read controls that do not exist yet,
        // this box's own pointer among them.
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { ColoringChanged(); });
        return e;
    };
    chkSlopes = new QCheckBox(Tr("ColorDialog", "斜面の陰影"), this);
    chkSlopes->setObjectName(QStringLiteral("chkSlopes"));
    chkSlopes->setGeometry(8, 224, 120, 22);
    MakeLabel(this, "lblStrength", Tr("ColorDialog", "強さ"), QPoint(176, 228));
    edtStrength = spin("edtStrength", 0.0, 1.0, 0.05, 2, QRect(208, 224, 107, 22));
    MakeLabel(this, "lblAngle", Tr("ColorDialog", "光の向き"), QPoint(24, 256));
    edtAngle = spin("edtAngle", -360.0, 360.0, 15.0, 0, QRect(80, 252, 89, 22));
    MakeLabel(this, "lblElevation", Tr("ColorDialog", "高さ"), QPoint(176, 256));
    edtElevation = spin("edtElevation", 0.0, 90.0, 5.0, 0, QRect(208, 252, 107, 22));
    chkGlow = new QCheckBox(Tr("ColorDialog", "縁の陰影"), this);
    chkGlow->setObjectName(QStringLiteral("chkGlow"));
    chkGlow->setGeometry(8, 280, 80, 22);
    MakeLabel(this, "lblGlowStrength", Tr("ColorDialog", "濃さ"), QPoint(90, 284));
    edtGlowStrength = spin("edtGlowStrength", 0.0, 1.0, 0.05, 2, QRect(120, 280, 60, 22));
    MakeLabel(this, "lblGlowWidth", Tr("ColorDialog", "幅"), QPoint(188, 284));
    edtGlowWidth = spin("edtGlowWidth", 0.1, 1000.0, 0.5, 1, QRect(208, 280, 107, 22));
    // Connected only now that every control exists, because ColoringChanged reads nearly all of
    // them. Filling the list had already moved its index from -1 to 0, which would have set it off
    // too early.
    connect(cmbLevel, &QComboBox::currentIndexChanged, this, [this] { ColoringChanged(); });
    // A number is taken only when its own box changes: the boxes show it
    // rounded, and another control's change must not round it.
    connect(edtPeriod, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // Stored before ColoringChanged is called, as that does not read this box and its preview
        // passes on FColoring as it stands.
        FColoring.Period = v;
        ColoringChanged();
    });
    connect(edtOffset, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        FColoring.Offset = v;
        ColoringChanged();
    });
    connect(edtPhase, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        FColoring.Phase = v;
        ColoringChanged();
    });
    connect(chkSmooth, &QCheckBox::toggled, this, [this] { ColoringChanged(); });
    connect(chkSlopes, &QCheckBox::toggled, this, [this] { ColoringChanged(); });
    connect(chkGlow, &QCheckBox::toggled, this, [this] { ColoringChanged(); });
    BitBtn1 = button("BitBtn1", QStringLiteral("OK"), 240, 312);
    SetOkGlyph(BitBtn1);
    BitBtn2 = button("BitBtn2", Tr("ColorDialog", "ｷｬﾝｾﾙ"), 152, 312);
    SetCancelGlyph(BitBtn2);
    BitBtn1->setDefault(true);
    connect(btnRed, &QPushButton::clicked, this, [this] { Guarded([this] { btnRedClick(); }); });
    connect(btnGreen, &QPushButton::clicked, this, [this] { Guarded([this] { btnGreenClick(); }); });
    connect(btnBlue, &QPushButton::clicked, this, [this] { Guarded([this] { btnBlueClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Each call places the second control right after the first, so the chain is built from front
    // to back. A new control has to be linked in between its neighbours here.
    setTabOrder(btnRed, btnGreen);
    setTabOrder(btnGreen, btnBlue);
    setTabOrder(btnBlue, cmbLevel);
    setTabOrder(cmbLevel, edtPeriod);
    setTabOrder(edtPeriod, edtOffset);
    setTabOrder(edtOffset, edtPhase);
    setTabOrder(edtPhase, chkSmooth);
    setTabOrder(chkSmooth, chkSlopes);
    setTabOrder(chkSlopes, edtStrength);
    setTabOrder(edtStrength, edtAngle);
    setTabOrder(edtAngle, edtElevation);
    setTabOrder(edtElevation, chkGlow);
    setTabOrder(chkGlow, edtGlowStrength);
    setTabOrder(edtGlowStrength, edtGlowWidth);
    setTabOrder(edtGlowWidth, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

// The reference parameters are both the input and the saved originals: they are written only on
// OK, so on Cancel they still hold what the working fields must return to. The result is that of
// exec, and the caller learns from it whether its values were replaced.
int TfrmColorDialog::Execute(TColorChannel& red, TColorChannel& green, TColorChannel& blue, TColoring& coloring,
                             TPreview preview)
{
    FRed = red;
    FGreen = green;
    FBlue = blue;
    FColoring = coloring;
    ShowColoring();
    // Set only after the controls show the new values, so opening the dialog sends no preview.
    FPreview = std::move(preview);
    RepaintStrips();
    const int result = exec();
    // Dropped as soon as the dialog closes, since the callback may refer to things that live only
    // as long as the caller's call. Preview does nothing from here on.
    FPreview = nullptr;
    if (result == QDialog::Accepted) {
        red = FRed;
        green = FGreen;
        blue = FBlue;
        coloring = FColoring;
    } else {
        // Puts the working fields back, so that the strips, which read them, do not keep the
        // rejected colours.
        FRed = red;
        FGreen = green;
        FBlue = blue;
        FColoring = coloring;
    }
    return result;
}

void TfrmColorDialog::ShowColoring()
{
    // Without the blockers the first setter that changes a control would run ColoringChanged,
    // which copies the controls not yet set over FColoring. A new mode, for instance, would
    // replace Smooth with the old state of chkSmooth before the line that shows it. The signals
    // come back when the blockers go out of scope.
    const QSignalBlocker a(cmbLevel), b(edtPeriod), c(chkSmooth), d(chkSlopes), e(edtStrength), f(edtAngle),
        g(edtElevation), h(chkGlow), i(edtGlowStrength), j(edtGlowWidth), k(edtOffset), l(edtPhase);
    cmbLevel->setCurrentIndex(int(FColoring.Mode));
    edtPeriod->setValue(FColoring.Period);
    edtOffset->setValue(FColoring.Offset);
    edtPhase->setValue(FColoring.Phase);
    // With the signals blocked ColoringChanged does not run, so the boxes are enabled here by the
    // same rules as there; a change to one place needs the same change in the other.
    for (QWidget* w :
         {static_cast<QWidget*>(edtPeriod), static_cast<QWidget*>(edtOffset), static_cast<QWidget*>(edtPhase)})
        w->setEnabled(FColoring.Mode == TLevelMode::Cycle);
    chkSmooth->setChecked(FColoring.Smooth);
    const TShading& s = FColoring.Shading;
    chkSlopes->setChecked(s.Slopes);
    edtStrength->setValue(s.Strength);
    edtAngle->setValue(s.Angle);
    edtElevation->setValue(s.Elevation);
    chkGlow->setChecked(s.Glow);
    edtGlowStrength->setValue(s.GlowStrength);
    edtGlowWidth->setValue(s.GlowWidth);
    for (QWidget* w :
         {static_cast<QWidget*>(edtStrength), static_cast<QWidget*>(edtAngle), static_cast<QWidget*>(edtElevation)})
        w->setEnabled(s.Slopes);
    edtGlowStrength->setEnabled(s.Glow);
    edtGlowWidth->setEnabled(s.Glow);
}

// Shared by all the colouring controls: whichever changed, the mode, the smoothing and the shading
// are read again. Period, Offset and Phase are left out, because their own handlers have already
// stored them.
void TfrmColorDialog::ColoringChanged()
{
    // With nothing selected the index is -1, which the clamp turns into the first mode.
    FColoring.Mode = TLevelMode(std::clamp(cmbLevel->currentIndex(), 0, 2));
    FColoring.Smooth = chkSmooth->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(edtPeriod), static_cast<QWidget*>(edtOffset), static_cast<QWidget*>(edtPhase)})
        w->setEnabled(FColoring.Mode == TLevelMode::Cycle);
    TShading& s = FColoring.Shading;
    s.Slopes = chkSlopes->isChecked();
    s.Strength = edtStrength->value();
    s.Angle = edtAngle->value();
    s.Elevation = edtElevation->value();
    s.Glow = chkGlow->isChecked();
    s.GlowStrength = edtGlowStrength->value();
    s.GlowWidth = edtGlowWidth->value();
    for (QWidget* w :
         {static_cast<QWidget*>(edtStrength), static_cast<QWidget*>(edtAngle), static_cast<QWidget*>(edtElevation)})
        w->setEnabled(s.Slopes);
    edtGlowStrength->setEnabled(s.Glow);
    edtGlowWidth->setEnabled(s.Glow);
    Preview();
}

void TfrmColorDialog::btnRedClick() { EditChannel(FRed); }
void TfrmColorDialog::btnGreenClick() { EditChannel(FGreen); }
void TfrmColorDialog::btnBlueClick() { EditChannel(FBlue); }

// The channel must be one of the dialog's own fields, passed by reference, because Preview
// recognises it by its address. Without the second dialog the channel stays as it is, and only the
// repaint and the preview follow.
void TfrmColorDialog::EditChannel(TColorChannel& channel)
{
    if (frmUniColorDialog)
        frmUniColorDialog->Execute(channel, [this, &channel](const TColorChannel& now) { Preview(&channel, &now); });
    RepaintStrips();
    Preview();  // as kept: edited on OK, as before on Cancel
}

// Sends the working values to the callback, with the channel at editing replaced by edited. Called
// without arguments it sends the fields as they are.
void TfrmColorDialog::Preview(const TColorChannel* editing, const TColorChannel* edited)
{
    // There is a callback only while Execute is running the dialog.
    if (!FPreview) return;
    // Compares addresses, not colours, since two channels may hold equal values. With editing at
    // FGreen, the red and blue fields pass through and green comes from edited; edited is read
    // only on a match, so it may be null when editing is.
    auto pick = [&](const TColorChannel& c) -> const TColorChannel& { return &c == editing ? *edited : c; };
    FPreview(pick(FRed), pick(FGreen), pick(FBlue), FColoring);
}

void TfrmColorDialog::RepaintStrips()
{
    // All four are repainted whichever channel changed, as pbColor depends on all three. update
    // only schedules the painting, so several calls in a row cost little.
    for (TStripBox* strip : {pbRed, pbGreen, pbBlue, pbColor}) strip->update();
}
