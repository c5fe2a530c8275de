#include "color/ColorDialog.h"

#include <QPushButton>

#include "color/StripBox.h"
#include "color/UniColorDialog.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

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

int TfrmColorDialog::Execute(TColorChannel& red, TColorChannel& green, TColorChannel& blue, TPreview preview)
{
    FRed = red;
    FGreen = green;
    FBlue = blue;
    FPreview = std::move(preview);
    RepaintStrips();
    const int result = exec();
    FPreview = nullptr;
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

void TfrmColorDialog::btnRedClick() { EditChannel(FRed); }
void TfrmColorDialog::btnGreenClick() { EditChannel(FGreen); }
void TfrmColorDialog::btnBlueClick() { EditChannel(FBlue); }

void TfrmColorDialog::EditChannel(TColorChannel& channel)
{
    if (frmUniColorDialog)
        frmUniColorDialog->Execute(channel, [this, &channel](const TColorChannel& now) { Preview(&channel, &now); });
    RepaintStrips();
    Preview();  // as kept: edited on OK, as before on Cancel
}

void TfrmColorDialog::Preview(const TColorChannel* editing, const TColorChannel* edited)
{
    if (!FPreview) return;
    auto pick = [&](const TColorChannel& c) -> const TColorChannel& { return &c == editing ? *edited : c; };
    FPreview(pick(FRed), pick(FGreen), pick(FBlue));
}

void TfrmColorDialog::RepaintStrips()
{
    for (TStripBox* strip : {pbRed, pbGreen, pbBlue, pbColor}) strip->update();
}
