#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QPushButton>
#include <QToolBar>

#include "app/AboutBox.h"
#include "app/Main.h"
#include "common/Errors.h"
#include "common/Forms.h"
#include "fractal/Manderu.h"
#include "tests/TestSupport.h"

using FrameTest = AppTest;

TEST_F(FrameTest, ToolbarButtonsSitSideBySideInTheirTabOrder)
{
    EXPECT_EQ(frmMain->windowTitle(), QStringLiteral("Spirelle"));
    const char* names[] = {"btnNew", "btnSpecial", "btnAni", "btnAbout"};
    const char* captions[] = {"新規", "連続拡大", "連続再生", "about"};
    for (int i = 0; i < 4; ++i) {
        auto* b = Child<QPushButton>(frmMain, QString::fromLatin1(names[i]));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(b->size(), QSize(75, 23));
        EXPECT_EQ(b->mapTo(frmMain->ToolBar1, QPoint(0, 0)).x(), 75 * i) << names[i];
    }
    EXPECT_EQ(frmMain->btnNew->nextInFocusChain(), frmMain->btnSpecial);
    EXPECT_EQ(frmMain->btnSpecial->nextInFocusChain(), frmMain->btnAbout);
    EXPECT_EQ(frmMain->btnAbout->nextInFocusChain(), frmMain->btnAni);
}

TEST_F(FrameTest, DialogsExistOnceWithTheirCaptions)
{
    const std::pair<const char*, const char*> forms[] = {
        {"frmCalcSpec", "集合の選択"},          {"frmColorDialog", "配色の調整"},
        {"frmUniColorDialog", "配色の調整２"},  {"frmPicCntDialog", "連続拡大設定"},
        {"frmPicCntDialog2", "frmPicCntDialog2"}, {"frmAboutBox", "ﾊﾞｰｼﾞｮﾝ情報"},
        {"frmLoadSequence", "連続再生"},
    };
    for (const auto& [name, caption] : forms) {
        int found = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::fromLatin1(name)) {
                ++found;
                EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
                EXPECT_FALSE(w->isVisible());
            }
        EXPECT_EQ(found, 1) << name;
    }
}

TEST_F(FrameTest, AboutBoxShowsItsPictureAndClosesWithOk)
{
    bool seen = false;
    WhenDialogShows(QStringLiteral("frmAboutBox"), [&](QWidget* box) {
        seen = true;
        EXPECT_EQ(Child<QLabel>(box, QStringLiteral("ProductName"))->text(), QStringLiteral("Spirelle"));
        EXPECT_EQ(Child<QLabel>(box, QStringLiteral("Version"))->text(), QStringLiteral("Version 1.0"));
        EXPECT_EQ(Child<QLabel>(box, QStringLiteral("Comments"))->text(), QStringLiteral("練002"));
        QTest::mouseClick(Child<QPushButton>(box, QStringLiteral("OKButton")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnAbout, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(frmAboutBox->isVisible());

    const QImage icon = MakeProgramIcon();
    EXPECT_EQ(icon.size(), QSize(64, 63));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    int black = 0, blue = 0, green = 0;
    for (int y = 0; y < 63; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor c = icon.pixelColor(x, y);
            if (c == Qt::black) ++black;
            else if (c.green() > 0) ++green;
            else if (c.blue() > 0) ++blue;
        }
    EXPECT_GT(black, 200);
    EXPECT_GT(blue, 200);
    EXPECT_GT(green, 20);
}

TEST_F(FrameTest, CloseStopsAtTheFirstChildThatRefuses)
{
    // Three idle windows; the middle one (in focus order) feeds a sequence
    // and so refuses.
    TfrmManderu* a = new TfrmManderu(nullptr);
    TfrmManderu* b = new TfrmManderu(nullptr);
    TfrmManderu* c = new TfrmManderu(nullptr);
    QPointer<TfrmManderu> pa(a), pb(b), pc(c);
    MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
    MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(c->parentWidget()));
    ASSERT_EQ(ChildForms().size(), 3);
    EXPECT_EQ(ChildForms()[0], c);
    EXPECT_EQ(ChildForms()[1], b);
    b->FOnCalcDone = [](TfrmManderu*) {};

    EXPECT_FALSE(frmMain->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pc.isNull());   // asked first, agreed
    EXPECT_FALSE(pb.isNull());  // refused with the warning
    EXPECT_FALSE(pa.isNull());  // never asked
    EXPECT_TRUE(frmMain->isVisible());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], QStringLiteral("警告|連続拡大の途中です、このウインドウは閉じることができません"));

    b->FOnCalcDone = nullptr;
    EXPECT_TRUE(frmMain->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pb.isNull());
}

TEST_F(FrameTest, CloseWithNoChildrenEndsAtOnce)
{
    EXPECT_TRUE(frmMain->close());
}

TEST_F(FrameTest, ErrorsReachingTheEventLoopAreShownAndTheProgramGoesOn)
{
    QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("テスト")); });
    QTest::qWait(20);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("テスト"));
}

TEST(IntegerConversion, AcceptsDecimalIntegersOnly)
{
    const std::pair<const char*, int32_t> good[] = {{"0", 0}, {"-5", -5}, {"200", 200}, {"2147483647", INT32_MAX},
                                                   {"-2147483648", INT32_MIN}, {"007", 7}};
    for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(QString::fromLatin1(text)), value) << text;
    for (const char* text : {"", "abc", " 12", "12 ", "+3", "0x10", "-", "2147483648", "-2147483649", "1.5",
                             "99999999999999999999"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EFractalError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' は整数ではありません").arg(QString::fromLatin1(text)));
        }
    }
}
