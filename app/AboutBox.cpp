/*
 * Builds the version dialog: a bevelled panel holding a Mandelbrot picture and three text labels,
 * with an OK button below. The constructor does the whole layout at fixed pixel positions and has
 * the picture made once, through MakeProgramIcon.
 */
#include "app/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/ProgramPicture.h"
#include "widgets/Application.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

// The constructor does not set this pointer, so TfrmMain::btnAboutClick tests it for null before
// showing the dialog.
TfrmAboutBox* frmAboutBox = nullptr;

QImage MakeProgramIcon() { return MakeProgramPicture(64, 63, kSeahorseView); }

TfrmAboutBox::TfrmAboutBox(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmAboutBox"), Tr("AboutBox", "ﾊﾞｰｼﾞｮﾝ情報"), 298, 170);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 121);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    // One pixel less on each side turns 281 x 121 into 279 x 119, giving a double bevel. The frame
    // is created before the labels because later siblings are stacked on top of it.
    auto* inner = new QFrame(Panel1);
    inner->setGeometry(1, 1, 279, 119);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 65);
    // Stretches the 64 x 63 picture to fill the 65 x 65 label.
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

    Comments = new QLabel(Tr("AboutBox", "練002"), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setGeometry(8, 96, 81, 17);
    Comments->setWordWrap(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 140, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
