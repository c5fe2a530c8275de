#include "app/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "common/Application.h"
#include "common/Forms.h"
#include "fractal/EscapeTime.h"
#include "fractal/View.h"

TfrmAboutBox* frmAboutBox = nullptr;

QImage MakeProgramIcon()
{
    constexpr int w = 64, h = 63;
    // A detail of the seahorse valley.
    const TView view{MakeComplex(-0.7775L, 0.0925L), MakeComplex(-0.7125L, 0.0925L), MakeComplex(-0.7775L, 0.1565L)};
    const TViewDelta d = ViewDelta(view);
    constexpr int32_t maxIter = 1000;
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    table.append(qRgb(0, 0, 0));
    for (int i = 1; i < 256; ++i) {
        // Dark blue far out, brighter blue nearer, green close to the set.
        const double t = double(i) / 255.0;
        const int g = t > 0.6 ? int((t - 0.6) / 0.4 * 220) : 0;
        const int b = int(60 + 195 * std::min(1.0, t * 1.6));
        table.append(qRgb(0, g, b));
    }
    image.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = MandelbrotValue<2>(MapPixelInt(d, view.BottomLeft, w, h, x, y), maxIter);
            int index = 0;
            if (v > 0) index = 1 + std::min(254, int(std::log2(double(v) + 1.0) / std::log2(double(maxIter)) * 254));
            image.setPixel(x, y, uint(index));
        }
    }
    return image;
}

TfrmAboutBox::TfrmAboutBox(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmAboutBox"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 298, 170);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 121);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    auto* inner = new QFrame(Panel1);
    inner->setGeometry(1, 1, 279, 119);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 65);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap::fromImage(MakeProgramIcon()));

    ProductName = new QLabel(QStringLiteral("Spirelle"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setGeometry(88, 16, 167, 21);
    ProductName->setFont(FormFont(21, true));
    ProductName->setStyleSheet(QStringLiteral("color: rgb(45, 51, 181);"));

    Version = new QLabel(QStringLiteral("Version 1.0"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setGeometry(88, 48, 85, 16);
    Version->setFont(FormFont(16, true));
    Version->setStyleSheet(QStringLiteral("color: black;"));

    Comments = new QLabel(QStringLiteral("練002"), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setGeometry(8, 96, 81, 17);
    Comments->setWordWrap(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 140, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
