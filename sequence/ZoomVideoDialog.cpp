#include "sequence/ZoomVideoDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "widgets/Forms.h"

namespace {
// The frame sizes of video players, then the window's own.
constexpr int kSizes[][2] = {{640, 360}, {1280, 720}, {1920, 1080}};
}  // namespace

int TZoomVideoChoice::Frames() const
{
    const double frames = std::round(Seconds * Fps);
    return frames > 1e9 ? 1000000000 : int(frames);
}

TfrmZoomVideoDialog::TfrmZoomVideoDialog(QWidget* parent, int side, int samples) : QDialog(parent), FSide(side)
{
    SetupDialog(this, QStringLiteral("frmZoomVideoDialog"), QStringLiteral("ズーム動画"), 260, 188);
    lblSeconds = MakeLabel(this, "lblSeconds", QStringLiteral("長さ（秒）"), QPoint(16, 20));
    edtSeconds = new QDoubleSpinBox(this);
    edtSeconds->setObjectName(QStringLiteral("edtSeconds"));
    edtSeconds->setDecimals(1);
    edtSeconds->setRange(0.1, 3600.0);
    edtSeconds->setValue(20.0);
    edtSeconds->setGeometry(112, 16, 131, 22);
    lblFps = MakeLabel(this, "lblFps", QStringLiteral("コマ/秒"), QPoint(16, 48));
    edtFps = new QSpinBox(this);
    edtFps->setObjectName(QStringLiteral("edtFps"));
    edtFps->setRange(1, 120);
    edtFps->setValue(30);
    edtFps->setGeometry(112, 44, 131, 22);
    lblSize = MakeLabel(this, "lblSize", QStringLiteral("コマの大きさ"), QPoint(16, 76));
    cmbSize = new QComboBox(this);
    cmbSize->setObjectName(QStringLiteral("cmbSize"));
    for (const auto& s : kSizes) cmbSize->addItem(QStringLiteral("%1 × %2").arg(s[0]).arg(s[1]));
    cmbSize->addItem(QStringLiteral("%1 × %1（ウインドウと同じ）").arg(side));
    cmbSize->setGeometry(112, 72, 131, 22);
    lblSamples = MakeLabel(this, "lblSamples", QStringLiteral("1 画素のサンプル"), QPoint(16, 104));
    edtSamples = new QSpinBox(this);
    edtSamples->setObjectName(QStringLiteral("edtSamples"));
    edtSamples->setRange(1, 8);
    edtSamples->setValue(samples);
    edtSamples->setPrefix(QStringLiteral("N × N、N = "));
    edtSamples->setGeometry(112, 100, 131, 22);
    lblFrames = MakeLabel(this, "lblFrames", QString(), QPoint(16, 128));
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"), QRect(168, 152, 75, 25));
    SetOkGlyph(BitBtn1);
    BitBtn1->setDefault(true);
    BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("ｷｬﾝｾﾙ"), QRect(88, 152, 75, 25));
    SetCancelGlyph(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSeconds, &QDoubleSpinBox::valueChanged, this, [this] { ShowFrames(); });
    connect(edtFps, &QSpinBox::valueChanged, this, [this] { ShowFrames(); });
    ShowFrames();
}

TZoomVideoChoice TfrmZoomVideoDialog::Choice() const
{
    TZoomVideoChoice c;
    c.Seconds = edtSeconds->value();
    c.Fps = edtFps->value();
    c.Samples = edtSamples->value();
    const int i = cmbSize->currentIndex();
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
    lblFrames->setText(QStringLiteral("%1 コマ").arg(Choice().Frames()));
    lblFrames->adjustSize();
}
