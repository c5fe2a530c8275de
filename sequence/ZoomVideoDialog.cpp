/*
 * Asks for the settings of a zoom video and shows at once how many frames they make. The
 * constructor builds the controls, gives them their defaults and only then connects them. Each
 * change that affects the length leads to ShowFrames, which takes a fresh TZoomVideoChoice from
 * Choice and lets it count the frames. The caller gets its settings through the same Choice, so
 * the label and the export count by the same rules.
 */
#include "sequence/ZoomVideoDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "widgets/Forms.h"
#include "base/Translation.h"

namespace {
// The frame sizes of video players, then the window's own.
constexpr int kSizes[][2] = {{640, 360}, {1280, 720}, {1920, 1080}};
}  // namespace

// By speed, the count follows from the zoom's depth and Seconds is ignored; otherwise it is the
// rounded product, such as 20.0 * 30 = 600. The cap comes before the conversion because a double
// too large for an int has no defined result.
int TZoomVideoChoice::MovingFrames(double doublings) const
{
    if (BySpeed) return int(ZoomFramesForSpeed(doublings, Speed, Fps));
    const double frames = std::round(Seconds * Fps);
    return frames > 1e9 ? 1000000000 : int(frames);
}

// Rounded to the nearest frame, so a short hold can vanish: 0.1 seconds at 4 frames a second is
// 0.4, which gives 0.
int TZoomVideoChoice::HoldFrames() const { return int(std::lround(Hold * Fps)); }

TfrmZoomVideoDialog::TfrmZoomVideoDialog(QWidget* parent, int side, int samples, double doublings)
    : QDialog(parent), FSide(side), FDoublings(doublings)
{
    SetupDialog(this, QStringLiteral("frmZoomVideoDialog"), Tr("ZoomVideoDialog", "ズーム動画"), 320, 272);
    // The length as seconds or as a speed; editing either picks it.
    rbSeconds = new QRadioButton(Tr("ZoomVideoDialog", "長さ（秒）"), this);
    rbSeconds->setObjectName(QStringLiteral("rbSeconds"));
    rbSeconds->setGeometry(12, 16, 120, 22);
    edtSeconds = new QDoubleSpinBox(this);
    edtSeconds->setObjectName(QStringLiteral("edtSeconds"));
    edtSeconds->setDecimals(1);
    edtSeconds->setRange(0.1, 3600.0);
    edtSeconds->setValue(20.0);
    edtSeconds->setGeometry(136, 16, 171, 22);
    rbSpeed = new QRadioButton(Tr("ZoomVideoDialog", "速さ（2 倍/秒）"), this);
    rbSpeed->setObjectName(QStringLiteral("rbSpeed"));
    rbSpeed->setGeometry(12, 44, 120, 22);
    // The two radio buttons share a parent, so Qt keeps just one checked and this clears
    // rbSeconds.
    rbSpeed->setChecked(true);
    edtSpeed = new QDoubleSpinBox(this);
    edtSpeed->setObjectName(QStringLiteral("edtSpeed"));
    edtSpeed->setDecimals(2);
    edtSpeed->setRange(0.05, 1000.0);
    edtSpeed->setSingleStep(0.5);
    edtSpeed->setValue(3.0);
    edtSpeed->setGeometry(136, 44, 171, 22);
    lblEase = MakeLabel(this, "lblEase", Tr("ZoomVideoDialog", "緩急"), QPoint(16, 76));
    cmbEase = new QComboBox(this);
    cmbEase->setObjectName(QStringLiteral("cmbEase"));
    // In TZoomEase's order.
    cmbEase->addItems({Tr("ZoomVideoDialog", "なし（一定の速さ）"), Tr("ZoomVideoDialog", "ゆっくり始める"),
                       Tr("ZoomVideoDialog", "ゆっくり終わる"), Tr("ZoomVideoDialog", "ゆっくり始めて終わる")});
    // Choice() casts the index straight back to TZoomEase, so the order of the items carries their
    // meaning.
    cmbEase->setCurrentIndex(int(TZoomEase::Both));
    cmbEase->setGeometry(136, 72, 171, 22);
    lblHold = MakeLabel(this, "lblHold", Tr("ZoomVideoDialog", "終わりに止める（秒）"), QPoint(16, 104));
    edtHold = new QDoubleSpinBox(this);
    edtHold->setObjectName(QStringLiteral("edtHold"));
    edtHold->setDecimals(1);
    edtHold->setRange(0.0, 600.0);
    edtHold->setValue(2.0);
    edtHold->setGeometry(136, 100, 171, 22);
    lblFps = MakeLabel(this, "lblFps", Tr("ZoomVideoDialog", "コマ/秒"), QPoint(16, 132));
    edtFps = new QSpinBox(this);
    edtFps->setObjectName(QStringLiteral("edtFps"));
    edtFps->setRange(1, 120);
    edtFps->setValue(30);
    edtFps->setGeometry(136, 128, 171, 22);
    lblSize = MakeLabel(this, "lblSize", Tr("ZoomVideoDialog", "コマの大きさ"), QPoint(16, 160));
    cmbSize = new QComboBox(this);
    cmbSize->setObjectName(QStringLiteral("cmbSize"));
    for (const auto& s : kSizes) cmbSize->addItem(QStringLiteral("%1 × %2").arg(s[0]).arg(s[1]));
    // Stands after the fixed sizes, which is how Choice() knows it: an index beyond kSizes means
    // the window's own square.
    cmbSize->addItem(Tr("ZoomVideoDialog", "%1 × %1（ウインドウと同じ）").arg(side));
    cmbSize->setGeometry(136, 156, 171, 22);
    lblSamples = MakeLabel(this, "lblSamples", Tr("ZoomVideoDialog", "1 画素のサンプル"), QPoint(16, 188));
    edtSamples = new QSpinBox(this);
    edtSamples->setObjectName(QStringLiteral("edtSamples"));
    // The range is set before the value and clamps it: a window with 1 sample starts at 2, one
    // with 3 at 3, one with 12 at 8. The user may still go down to 1.
    edtSamples->setRange(1, 8);
    // Single samples shimmer from frame to frame: 2 x 2 at least.
    edtSamples->setValue(std::max(samples, 2));
    edtSamples->setPrefix(Tr("ZoomVideoDialog", "N × N、N = "));
    edtSamples->setGeometry(136, 184, 171, 22);
    lblFrames = MakeLabel(this, "lblFrames", QString(), QPoint(16, 212));
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"), QRect(232, 236, 75, 25));
    SetOkGlyph(BitBtn1);
    BitBtn1->setDefault(true);
    BitBtn2 = MakeButton(this, "BitBtn2", Tr("ZoomVideoDialog", "ｷｬﾝｾﾙ"), QRect(152, 236, 75, 25));
    SetCancelGlyph(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after all controls exist and hold their defaults. ShowFrames reads nearly all
    // of them, and setting the default seconds with this in place would have switched the choice
    // away from speed.
    connect(edtSeconds, &QDoubleSpinBox::valueChanged, this, [this] {
        rbSeconds->setChecked(true);
        // Called directly as well, because setChecked emits nothing when the button is already
        // checked.
        ShowFrames();
    });
    connect(edtSpeed, &QDoubleSpinBox::valueChanged, this, [this] {
        rbSpeed->setChecked(true);
        ShowFrames();
    });
    // One button is enough: choosing either of the pair toggles this one.
    connect(rbSeconds, &QRadioButton::toggled, this, [this] { ShowFrames(); });
    connect(edtHold, &QDoubleSpinBox::valueChanged, this, [this] { ShowFrames(); });
    // Ease, frame size and samples have no such connection, since the number of frames does not
    // depend on them.
    connect(edtFps, &QSpinBox::valueChanged, this, [this] { ShowFrames(); });
    ShowFrames();
}

// Reads the controls as they stand, so it works while the dialog is open and after it has closed,
// until it is deleted. Seconds and Speed are both filled in; BySpeed says which one counts.
TZoomVideoChoice TfrmZoomVideoDialog::Choice() const
{
    TZoomVideoChoice c;
    c.BySpeed = rbSpeed->isChecked();
    c.Seconds = edtSeconds->value();
    c.Speed = edtSpeed->value();
    c.Ease = TZoomEase(cmbEase->currentIndex());
    c.Hold = edtHold->value();
    c.Fps = edtFps->value();
    c.Samples = edtSamples->value();
    const int i = cmbSize->currentIndex();
    // Indexes 0 to 2 pick from the table. The last item, or no selection at all (-1), gives a
    // square of FSide.
    if (i >= 0 && i < int(std::size(kSizes))) {
        c.Width = kSizes[i][0];
        c.Height = kSizes[i][1];
    } else {
        c.Width = c.Height = FSide;
    }
    return c;
}

void TfrmZoomVideoDialog::ShowFrames()
{
    const TZoomVideoChoice c = Choice();
    // Uses the depth given to the constructor, which stays fixed while the dialog is open.
    const int moving = c.MovingFrames(FDoublings), hold = c.HoldFrames();
    // The duration is worked out from the whole frames, not from the seconds typed, so it includes
    // the rounding. 600 moving and 60 held at 30 frames a second show as 660 frames and 22.0
    // seconds. Without held frames the shorter text is used.
    lblFrames->setText(
        hold ? Tr("ZoomVideoDialog", "%1 コマ（動く %2、止める %3）、%4 秒")
                   .arg(moving + hold)
                   .arg(moving)
                   .arg(hold)
                   .arg(double(moving + hold) / c.Fps, 0, 'f', 1)
             : Tr("ZoomVideoDialog", "%1 コマ、%2 秒").arg(moving).arg(double(moving) / c.Fps, 0, 'f', 1));
    // The label was made with no text, so it must be resized to fit each new one.
    lblFrames->adjustSize();
}
