#include "color/ColorDialog.h"

#include <QPushButton>

#include "color/StripBox.h"
#include "color/UniColorDialog.h"
#include "common/Errors.h"
#include "common/Forms.h"

TfrmColorDialog* frmColorDialog = nullptr;

TfrmColorDialog::TfrmColorDialog(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmColorDialog"), QStringLiteral("配色の調整"), 320, 167);
    auto strip = [this](const char* name, int y, std::function<TColor(long double)> colourAt) {
        auto* s = new TStripBox(QString::fromLatin1(name), this, std::move(colourAt));
        s->setGeometry(8, y, 225, 25);
        return s;
    };
    pbRed = strip("pbRed", 8, [this](long double l) { return ChannelValue(FRed, l); });
    pbGreen = strip("pbGreen", 40, [this](long double l) { return ChannelValue(FGreen, l); });
    pbBlue = strip("pbBlue", 72, [this](long double l) { return ChannelValue(FBlue, l); });
    pbColor = strip("pbColor", 104, [this](long double l) {
        return ChannelValue(FRed, l) | ChannelValue(FGreen, l) | ChannelValue(FBlue, l);
    });
    auto button = [this](const char* name, const QString& caption, int x, int y) {
        return MakeButton(this, name, caption, QRect(x, y, 75, 25));
    };
    btnRed = button("btnRed", QStringLiteral("赤"), 240, 8);
    btnGreen = button("btnGreen", QStringLiteral("緑"), 240, 40);
    btnBlue = button("btnBlue", QStringLiteral("青"), 240, 72);
    BitBtn1 = button("BitBtn1", QStringLiteral("OK"), 240, 136);
    SetOkGlyph(BitBtn1);
    BitBtn2 = button("BitBtn2", QStringLiteral("ｷｬﾝｾﾙ"), 152, 136);
    SetCancelGlyph(BitBtn2);
    BitBtn1->setDefault(true);
    connect(btnRed, &QPushButton::clicked, this, [this] { Guarded([this] { btnRedClick(); }); });
    connect(btnGreen, &QPushButton::clicked, this, [this] { Guarded([this] { btnGreenClick(); }); });
    connect(btnBlue, &QPushButton::clicked, this, [this] { Guarded([this] { btnBlueClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(btnRed, btnGreen);
    setTabOrder(btnGreen, btnBlue);
    setTabOrder(btnBlue, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

int TfrmColorDialog::Execute(TColorChannel& red, TColorChannel& green, TColorChannel& blue)
{
    FRed = red;
    FGreen = green;
    FBlue = blue;
    RepaintStrips();
    const int result = exec();
    if (result == QDialog::Accepted) {
        red = FRed;
        green = FGreen;
        blue = FBlue;
    } else {
        FRed = red;
        FGreen = green;
        FBlue = blue;
    }
    return result;
}

void TfrmColorDialog::btnRedClick()
{
    if (frmUniColorDialog) frmUniColorDialog->Execute(FRed);
    RepaintStrips();
}

void TfrmColorDialog::btnGreenClick()
{
    if (frmUniColorDialog) frmUniColorDialog->Execute(FGreen);
    RepaintStrips();
}

void TfrmColorDialog::btnBlueClick()
{
    if (frmUniColorDialog) frmUniColorDialog->Execute(FBlue);
    RepaintStrips();
}

void TfrmColorDialog::RepaintStrips()
{
    for (TStripBox* strip : {pbRed, pbGreen, pbBlue, pbColor}) strip->update();
}
