/*
 * Drives the new-window dialog by mouse and keyboard and checks the fractal window that comes out
 * of it. Each test first registers a handler for frmCalcSpec and then clicks btnNew; the handler
 * fills the fields and ends the dialog from inside that click, so the code after the click sees
 * the result. A finished window is compared value by value with a reference calculation of the
 * same view and size. The dialog keeps its last accepted choices from one showing to the next, and
 * refused entries keep it open.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "app/CalcSpec.h"
#include "app/Main.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/UpDown.h"

using NewDialogTest = AppTest;

namespace {
// Presses "新規", lets fill() set up the dialog, then presses OK or Cancel.
void RunNewDialog(const std::function<void(QWidget*)>& fill, bool ok = true)
{
    // The handler has to be registered before the click below, because the click does not return
    // until the dialog has closed. It holds copies of fill and ok.
    WhenDialogShows(QStringLiteral("frmCalcSpec"), [fill, ok](QWidget* d) {
        fill(d);
        QTest::mouseClick(Child<QPushButton>(d, ok ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
}

// Replaces a field's text with real key events, so the dialog reacts as it does to a user. An
// empty text types nothing and leaves the field cleared.
void SetText(QWidget* d, const char* name, const QString& text)
{
    auto* e = Child<QLineEdit>(d, QString::fromLatin1(name));
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}
// After a refused OK: the dialog still open with the texts typed and the
// refused field selected, no window; then the field mended and OK pressed.
void CheckRefusedAndMend(QWidget* d, const char* width, const char* threads, const char* field)
{
    EXPECT_TRUE(d->isVisible()) << width << " / " << threads;
    EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtWidth"))->text(), QString::fromLatin1(width));
    EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtThread"))->text(), QString::fromLatin1(threads));
    auto* refused = Child<QLineEdit>(d, QString::fromLatin1(field));
    // The whole text is selected, so the next key typed replaces the refused entry.
    EXPECT_EQ(refused->selectedText(), refused->text());
    EXPECT_TRUE(ChildForms().isEmpty());
    // 20 is accepted in either field, being within 1 to 4096 for the width and 1 to 64 for the
    // threads, so one mend serves every case.
    SetText(d, field, QStringLiteral("20"));
    QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
}
}  // namespace

TEST_F(NewDialogTest, DefaultsOpenA200PixelZ2WindowWithOneThread)
{
    RunNewDialog([](QWidget*) {});
    ASSERT_EQ(ChildForms().size(), 1);
    auto* w = dynamic_cast<TfrmManderu*>(ChildForms()[0]);
    ASSERT_NE(w, nullptr);
    // dynamic_cast also accepts a derived class; comparing the type ids insists on TfrmManderu
    // itself.
    EXPECT_EQ(typeid(*w), typeid(TfrmManderu));
    EXPECT_EQ(w->FCalcWidth, 200);
    EXPECT_EQ(w->FCalcHeight, 200);
    EXPECT_EQ(w->FThreadCount, 1);
    // The threads are looked at before WaitIdle, while the calculation is still running.
    ASSERT_TRUE(w->Calculating());
    EXPECT_EQ(w->CalcThreads()->size(), 1u);
    EXPECT_EQ(w->PaintBox1->size(), QSize(200, 200));
    ASSERT_TRUE(WaitIdle(w));
    // The view is given by its bottom left, bottom right and top left corners. Both sides are 2.7
    // long (-2.2 to 0.5 and -1.35 to 1.35), matching the square 200 x 200 window.
    const TView view{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel2, view, 200, 200));
}

TEST_F(NewDialogTest, SecondFamilyWithItsOwnViewAndValuesRemembered)
{
    RunNewDialog([](QWidget* d) {
        QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("RadioButton2")), Qt::LeftButton);
        // 200 -> 180 with two presses of the down arrow, and 2 threads.
        auto* down = Child<TUpDown>(d, QStringLiteral("UpDown1"))->DownButton();
        QTest::mouseClick(down, Qt::LeftButton);
        QTest::mouseClick(down, Qt::LeftButton);
        // One press of Up takes the thread count from 1 to 2, unlike the width's steps of 10.
        QTest::keyClick(Child<QLineEdit>(d, QStringLiteral("edtThread")), Qt::Key_Up);
    });
    // value(0) gives a null pointer when no window was opened, so the test fails at the ASSERT
    // below instead of reading past an empty list.
    auto* w = dynamic_cast<TfrmManderu2*>(ChildForms().value(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FBaseName, QStringLiteral("frmManderu2"));
    EXPECT_EQ(w->FCalcWidth, 180);
    EXPECT_EQ(w->FThreadCount, 2);
    EXPECT_EQ(w->FBottomLeft.Re, -1.35L);
    EXPECT_EQ(w->FBottomRight.Re, 1.35L);
    EXPECT_EQ(w->FTopLeft.Im, 1.35L);
    ASSERT_TRUE(WaitIdle(w));
    const TView view{MakeComplex(-1.35L, -1.35L), MakeComplex(1.35L, -1.35L), MakeComplex(-1.35L, 1.35L)};
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel3, view, 180, 180));

    // Reopening shows the last choices; Cancel creates nothing.
    RunNewDialog(
        [](QWidget* d) {
            EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("RadioButton2"))->isChecked());
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtWidth"))->text(), QStringLiteral("180"));
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtThread"))->text(), QStringLiteral("2"));
        },
        false);
    // The one window is still the one opened above.
    EXPECT_EQ(ChildForms().size(), 1);
}

TEST_F(NewDialogTest, UpDownStopsAtItsRangeAndWidth1200Works)
{
    RunNewDialog([](QWidget* d) {
        QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("RadioButton3")), Qt::LeftButton);
        auto* edit = Child<QLineEdit>(d, QStringLiteral("edtWidth"));
        // From 200, a hundred steps of 10 reach 1200; the last ten presses must change nothing.
        for (int i = 0; i < 110; ++i) QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(edit->text(), QStringLiteral("1200"));
        SetText(d, "edtThread", QStringLiteral("8"));
        // The arrow stops at 8 threads, although typed numbers are accepted up to 64.
        QTest::mouseClick(Child<TUpDown>(d, QStringLiteral("UpDown3"))->UpButton(), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtThread"))->text(), QStringLiteral("8"));
    });
    auto* w = dynamic_cast<TfrmManderu3*>(ChildForms().value(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FCalcWidth, 1200);
    EXPECT_EQ(w->FMaxIter, 519);
    // The 1,440,000 points need not be finished for this test, so the calculation is stopped and
    // only its end awaited.
    w->StopCalc();
    EXPECT_TRUE(WaitIdle(w));
}

// A refused entry keeps the dialog open with what was typed, the refused
// field selected, and the box naming the field above the dialog; the same
// dialog then opens the window once the entry is mended.
TEST_F(NewDialogTest, BadTextsAreRefusedInTheDialogWhichStaysOpen)
{
    // One refused entry: the two texts typed, the field that must end up selected, and the exact
    // message.
    struct Case {
        const char* width;
        const char* threads;
        const char* field;
        QString message;
    };
    // Text that is not an integer is quoted back in the message; an integer out of range is
    // answered with the allowed range and the number. Both kinds are tried for each field, with
    // values below and above the range.
    const Case cases[] = {
        {"2x0", "1", "edtWidth", QStringLiteral("幅：'2x0' は整数ではありません")},
        {"", "1", "edtWidth", QStringLiteral("幅：'' は整数ではありません")},
        {"200", "abc", "edtThread", QStringLiteral("スレッド数：'abc' は整数ではありません")},
        {"0", "1", "edtWidth", QStringLiteral("幅は 1 から 4096 までの整数で指定してください（0 は扱えません）")},
        {"5000", "1", "edtWidth", QStringLiteral("幅は 1 から 4096 までの整数で指定してください（5000 は扱えません）")},
        {"100000", "1", "edtWidth",
         QStringLiteral("幅は 1 から 4096 までの整数で指定してください（100000 は扱えません）")},
        {"200", "0", "edtThread",
         QStringLiteral("スレッド数は 1 から 64 までの整数で指定してください（0 は扱えません）")},
        {"200", "1000", "edtThread",
         QStringLiteral("スレッド数は 1 から 64 までの整数で指定してください（1000 は扱えません）")},
    };
    // Combined with the dialog's state at each error, so one message shown over a hidden dialog
    // leaves it false to the end.
    bool dialogShownAtError = true;
    SetErrorSink([&](const QString& text, const QString&) {
        errors << text;
        dialogShownAtError = dialogShownAtError && frmCalcSpec->isVisible();
    });
    for (const Case& c : cases) {
        errors.clear();
        WhenDialogShows(QStringLiteral("frmCalcSpec"), [&c](QWidget* d) {
            SetText(d, "edtWidth", QString::fromLatin1(c.width));
            SetText(d, "edtThread", QString::fromLatin1(c.threads));
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            // The rest once the dialog's own loop has run (and shown the box).
            QTimer::singleShot(300, d, [&c, d] { CheckRefusedAndMend(d, c.width, c.threads, c.field); });
        });
        // The refusal, the checks and the mended OK all take place inside this click.
        QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
        EXPECT_FALSE(frmCalcSpec->isVisible());
        // Exactly one message: the second OK, after the mend, must add none.
        EXPECT_EQ(errors, QStringList{c.message}) << c.width << " / " << c.threads;
        ASSERT_EQ(ChildForms().size(), 1);
        TfrmManderu* w = dynamic_cast<TfrmManderu*>(ChildForms()[0]);
        ASSERT_TRUE(WaitIdle(w));
        // The window has to be gone before the next case, which expects no window after its
        // refusal and exactly one after its mend.
        w->Close();
        ASSERT_TRUE(WaitUntil([] { return ChildForms().isEmpty(); }));
    }
    EXPECT_TRUE(dialogShownAtError);
}

TEST_F(NewDialogTest, SmallWidthsOutsideTheArrowRangeAreServed)
{
    RunNewDialog([](QWidget* d) {
        // 7 is not a multiple of the arrows' step of 10 from 200, and neither 7 rows nor 49 points
        // divide evenly among 3 threads; the values must still match the reference.
        SetText(d, "edtWidth", QStringLiteral("7"));
        SetText(d, "edtThread", QStringLiteral("3"));
    });
    auto* w = dynamic_cast<TfrmManderu*>(ChildForms().value(0));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitIdle(w));
    const TView view{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel2, view, 7, 7));
}

// The keyboard's tab order of the dialog, with real Tab presses: the
// up-downs take their turn, and Up/Down step them.
TEST_F(NewDialogTest, TabVisitsTheUpDownsInTheDesignOrder)
{
    QStringList visited;
    WhenDialogShows(QStringLiteral("frmCalcSpec"), [&visited](QWidget* d) {
        Child<QWidget>(d, QStringLiteral("edtWidth"))->setFocus();
        // The name is noted before each Tab, so the list starts with edtWidth itself; the sixth
        // Tab only leaves BitBtn2.
        for (int i = 0; i < 6; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The key goes to the up-down itself, not to its edit, and still moves the width from 200
        // to 210.
        QTest::keyClick(Child<QWidget>(d, QStringLiteral("UpDown1")), Qt::Key_Up);
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtWidth"))->text(), QStringLiteral("210"));
        QTest::keyClick(Child<QWidget>(d, QStringLiteral("UpDown1")), Qt::Key_Down);
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn2")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
    EXPECT_EQ(visited, (QStringList{QStringLiteral("edtWidth"), QStringLiteral("edtThread"), QStringLiteral("UpDown1"),
                                    QStringLiteral("UpDown3"), QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")}));
}
