#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QToolBar>

#include "app/AboutBox.h"
#include "app/Main.h"
#include "app/ProgramPicture.h"
#include "fractal/Manderu.h"
#include "fractal/Manderu3.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/OutermostLoop.h"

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
        {"frmCalcSpec", "集合の選択"},
        {"frmColorDialog", "配色の調整"},
        {"frmUniColorDialog", "配色の調整２"},
        {"frmPicCntDialog", "連続拡大設定"},
        {"frmPicCntDialog2", "frmPicCntDialog2"},
        {"frmAboutBox", "ﾊﾞｰｼﾞｮﾝ情報"},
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

// The frame asks every child before it closes any: a refusal anywhere
// leaves every window there. A window that refused because it calculated
// stops, then closes itself; one that feeds a sequence warns and stays.
// The last cases show real boxes, read for a while before OK.
TEST_F(FrameTest, ARefusedFrameCloseClosesNoWindow)
{
    struct Case {
        const char* name;
        bool calculating;  // else: B feeds a sequence
        int active;        // 0 = A, 2 = C
        bool realBoxes;
    };
    const Case cases[] = {{"busy, C active", true, 2, false},          {"busy, A active", true, 0, false},
                          {"feeding, C active", false, 2, false},      {"feeding, A active", false, 0, false},
                          {"busy, C active, boxes", true, 2, true},    {"feeding, C active, boxes", false, 2, true},
                          {"feeding, A active, boxes", false, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.realBoxes && !late) AnswerBoxesLate(500).Choice = {QStringLiteral("終了")};
        warnings.clear();
        if (late) late->Shown.clear();
        TfrmManderu* a = NewMandelWindow(60, 1);
        TfrmManderu* b = new TfrmManderu3(nullptr);
        b->SetCalcWidth(1200);
        b->SetCalcHeight(1200);
        b->SetImageSize(1200, 1200);
        TfrmManderu* c = NewMandelWindow(60, 1);
        a->StartCalc();
        c->StartCalc();
        ASSERT_TRUE(WaitIdle(a) && WaitIdle(c));
        QPointer<TfrmManderu> pa(a), pb(b), pc(c);
        if (k.calculating) b->StartCalc();
        else b->SetOnCalcDone([](TfrmManderu*) {});
        TfrmManderu* order[] = {a, b, c};
        MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(order[k.active]->parentWidget()));

        EXPECT_FALSE(CloseFrame());
        if (late) {
            EXPECT_TRUE(WaitUntil([] { return !MessageBoxesPending(); }, 10000));
            // First the question about the unsaved images, answered 終了.
            ASSERT_FALSE(late->Shown.isEmpty());
            EXPECT_TRUE(late->Shown[0].startsWith(QStringLiteral("終了|"))) << late->Shown[0].toStdString();
            warnings = late->Shown.mid(1);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A calculating B may have stopped and gone by now; nothing else went.
        EXPECT_FALSE(pa.isNull());
        EXPECT_TRUE(k.calculating || !pb.isNull());
        EXPECT_FALSE(pc.isNull());
        EXPECT_TRUE(frmMain->isVisible());
        if (k.calculating) {
            // B stopped its calculation and closes itself once its thread ends.
            EXPECT_TRUE(WaitUntil([&] { return pb.isNull(); }, 10000));
            EXPECT_FALSE(pa.isNull());
            EXPECT_FALSE(pc.isNull());
            EXPECT_TRUE(warnings.isEmpty());
        } else {
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_EQ(warnings[0], QStringLiteral("警告|連続拡大の途中です、このウインドウは閉じることができません"));
            b->SetOnCalcDone(nullptr);
        }
        // Asked again, every window consents and the frame closes.
        EXPECT_TRUE(CloseFrame());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pa.isNull());
        EXPECT_TRUE(pb.isNull());
        EXPECT_TRUE(pc.isNull());
        frmMain->show();
    }
}

TEST_F(FrameTest, CloseWithNoChildrenEndsAtOnce) { EXPECT_TRUE(frmMain->close()); }

TEST_F(FrameTest, ErrorsReachingTheEventLoopAreShownAndTheProgramGoesOn)
{
    QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("テスト")); });
    QTest::qWait(20);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("テスト"));
}

TEST(IntegerConversion, AcceptsDecimalIntegersOnly)
{
    const std::pair<const char*, int32_t> good[] = {
        {"0", 0}, {"-5", -5}, {"200", 200}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"007", 7}};
    for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(QString::fromLatin1(text)), value) << text;
    for (const char* text :
         {"", "abc", " 12", "12 ", "+3", "0x10", "-", "2147483648", "-2147483649", "1.5", "99999999999999999999"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EFractalError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' は整数ではありません").arg(QString::fromLatin1(text)));
        }
    }
}

// Every dialog's OK and Cancel buttons carry the toolkit's standard glyphs.
TEST_F(FrameTest, OkAndCancelButtonsShowTheirGlyphs)
{
    for (const char* dialog :
         {"frmCalcSpec", "frmColorDialog", "frmUniColorDialog", "frmPicCntDialog", "frmPicCntDialog2"}) {
        QWidget* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::fromLatin1(dialog)) d = w;
        ASSERT_NE(d, nullptr) << dialog;
        for (const char* button : {"BitBtn1", "BitBtn2"})
            EXPECT_FALSE(Child<QPushButton>(d, QString::fromLatin1(button))->icon().isNull())
                << dialog << " " << button;
    }
}

// Every window carries the program's own icon, drawn from its own fractal,
// in every side a desktop asks for.
TEST_F(FrameTest, WindowsCarryTheProgramsOwnIcon)
{
    const QIcon icon = frmMain->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int side : kIconSides) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        const QImage shown = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(shown.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, MakeIconPicture(side, QImage::Format_ARGB32_Premultiplied));
    }
}

// At 16 pixels the icon is no dark square: a bright set fills a good part
// of it and a dark ground most of the rest.
TEST_F(FrameTest, TheIconReadsAtSixteenPixels)
{
    for (int side : {16, 24, 32}) {
        SCOPED_TRACE(side);
        const QImage icon = MakeIconPicture(side);
        int bright = 0, dark = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = icon.pixelColor(x, y);
                if (c.alpha() < 255) continue;  // the rounded corners
                const int luma = qGray(c.rgb());
                if (luma > 170) ++bright;
                if (luma < 60) ++dark;
            }
        }
        EXPECT_GE(bright * 100, 12 * side * side);
        EXPECT_GE(dark * 100, 45 * side * side);
        // The set sits in the middle, the ground at the edges.
        EXPECT_GT(qGray(icon.pixel(side * 5 / 8, side / 2)), 170);
        EXPECT_LT(qGray(icon.pixel(side / 2, side / 8)), 60);
    }
}

// Where boxes show: a message raised in the program's own loop waits while a
// modal dialog runs; one raised by the dialog's own handler shows above it;
// none shows inside a processEvents() that a handler runs, nor does the
// deletion of an object handed to the outermost loop happen there.
TEST_F(FrameTest, BoxesShowOnlyFromTheBaseOfTheLoopTheyWereRaisedIn)
{
    TLateAnswers& boxes = AnswerBoxesLate(200);
    QStringList whileOpen;
    bool dialogDone = false;
    // The dialog opens from a handler, as the program's dialogs do, which
    // raised a message just before.
    QTimer::singleShot(0, frmMain, [&] {
        ShowError(QStringLiteral("from outside"));
        QDialog dialog(frmMain);
        QTimer::singleShot(0, &dialog, [] { ShowError(QStringLiteral("from the dialog")); });
        QTimer::singleShot(1500, &dialog, [&] {
            whileOpen = boxes.Shown;
            dialog.accept();
        });
        dialog.exec();
        dialogDone = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return dialogDone && boxes.Shown.size() == 2; }, 20000));
    EXPECT_EQ(whileOpen, QStringList{QStringLiteral("Spirelle|from the dialog")});
    EXPECT_EQ(boxes.Shown[1], QStringLiteral("Spirelle|from outside"));

    bool boxInside = false, deletedInside = false, handled = false;
    auto* doomed = new QObject(frmMain);
    QPointer<QObject> watch(doomed);
    QTimer::singleShot(0, frmMain, [&] {
        ShowError(QStringLiteral("later"));
        DeleteInOutermostLoop(doomed);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500) {
            QCoreApplication::processEvents();
            boxInside = boxInside || qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            deletedInside = deletedInside || watch.isNull();
        }
        handled = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return handled && boxes.Shown.size() == 3 && watch.isNull(); }, 20000));
    EXPECT_FALSE(boxInside);
    EXPECT_FALSE(deletedInside);
}
