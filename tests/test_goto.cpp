// 座標へ移動 (Ctrl+G): a window at a typed place, refusals in the open dialog.
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <set>

#include "app/CalcSpec.h"
#include "app/GoTo.h"
#include "app/Main.h"
#include "fractal/Julia.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "fractal/WindowView.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using GoToTest = AppTest;

namespace {
// Drives the go-to dialog, and in places the dialog for a new calculation, through simulated
// clicks and keys, and checks the window that opens or the refusal shown. A test first hands
// WhenDialogShows a handler, then triggers the dialog; the trigger returns once the dialog has
// closed, so typing and pressing OK happen from inside its loop. Fill types a TEntry into the
// fields, PressCtrlG opens the dialog and Newest fetches the resulting window. WaitIdle has to
// come before pixel values are compared, and tests that expect no open windows close them between
// cases.
struct TEntry {
    const char* kind;  // the radio button
    // Positional in the tables: real part, imaginary part, span, width in pixels, threads. They
    // are text so that a case can type blanks or more digits than a number type holds.
    QString re, im, span, width, threads;
    // Last and with a default, so the tables can leave it out; one deep entry below gives 3.
    QString samples = QStringLiteral("1");
};

// Replaces what the fields hold, so it can run again on a dialog left with a refused text. It
// leaves the Julia constant's fields alone; the test that needs them fills them itself afterwards.
void Fill(QWidget* d, const TEntry& e)
{
    // On the button's circle: beyond its caption a click selects nothing.
    QTest::mouseClick(Child<QRadioButton>(d, QString::fromLatin1(e.kind)), Qt::LeftButton, {}, QPoint(6, 8));
    const std::pair<const char*, QString> fields[] = {{"edtRe", e.re},          {"edtIm", e.im},
                                                      {"edtSpan", e.span},      {"edtWidth", e.width},
                                                      {"edtThread", e.threads}, {"edtSamples", e.samples}};
    for (const auto& [name, text] : fields) {
        auto* edit = Child<QLineEdit>(d, QString::fromLatin1(name));
        // Selecting first lets a single Delete clear what the dialog offered or an earlier attempt
        // left; insert() would otherwise add to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->insert(text);  // thousands of digits: typed all at once
    }
}

// Blocks while the dialog is open, so the dialog's handler has to be set beforehand. The main
// window is made active first because Qt matches shortcuts against the active window.
void PressCtrlG()
{
    QApplication::setActiveWindow(frmMain);
    QTest::keyClick(frmMain, Qt::Key_G, Qt::ControlModifier);
}

// Relies on a window just opened standing at the head of ChildForms(). value(0) gives null for an
// empty list and dynamic_cast passes null on, so a caller can test the result.
TfrmManderu* Newest() { return dynamic_cast<TfrmManderu*>(ChildForms().value(0)); }
}  // namespace

// The magnification in the expected texts is 2.7 divided by the span: 2.7 / 0.5 = 5.4 and 2.7 /
// 1e-3 = 2700. Deep windows give it as a power of ten: 2.7 / 3e-16 = 9e15, shown as 10^16.0. The
// centre gets the decimals its pixel step needs: 0.5 / 40 = 0.0125 asks for two, 1e-3 / 30 =
// 3.3e-5 for five.
TEST_F(GoToTest, GoodEntriesOpenTheirWindow)
{
    // 58 zeros and three digits make 61 decimals. A pixel of 1e-60 / 20 = 5e-62 needs 62, hence
    // the 0 appended in the expected tip. The shortened panel keeps the first 12 and the last 6
    // decimals, so the real part ends in 001230.
    const QString digits = QStringLiteral("-1.") + QString(58, QLatin1Char('0')) + QStringLiteral("123");
    struct Case {
        TEntry entry;
        const std::type_info& type;
        bool deep;
        QString location;  // the panel's tip: the whole centre
        // Left empty where the panel and the tip read the same.
        QString panel;     // the panel, where a long centre is shortened
    } cases[] = {
        {{"RadioButton1", "-0.75", "0.1", "0.5", "40", "2"}, typeid(TfrmManderu), false, "倍率 5.4  中心 -0.75+0.10i"},
        {{"RadioButton2", " 0.3 ", "+.5", "1e-3", "30", "1"},
         typeid(TfrmManderu2),
         false,
         "倍率 2700  中心 0.30000+0.50000i"},
        {{"RadioButton3", "-1.2", "0", "3e-16", "20", "3"},
         typeid(TfrmManderu3),
         true,
         "倍率 10^16.0  中心 -1.20000000000000000+0.00000000000000000i"},
        // Every typed digit kept: 62 decimals tell its pixels apart.
        {{"RadioButton1", digits, "0", "1e-60", "20", "2"},
         typeid(TfrmManderu),
         true,
         QStringLiteral("倍率 10^60.4  中心 %1+0.%2i").arg(digits + '0', QString(62, QLatin1Char('0'))),
         QStringLiteral("倍率 10^60.4  中心 -1.000000000000…001230+0.000000000000…000000i（小数 62 桁）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.re.toStdString());
        WhenDialogShows(QStringLiteral("frmGoTo"), [&c](QWidget* d) {
            Fill(d, c.entry);
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        // Windows of earlier cases stay open, so the count is compared with this one rather than
        // with 1.
        const qsizetype before = ChildForms().size();
        PressCtrlG();
        EXPECT_FALSE(frmGoTo->isVisible());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        ASSERT_EQ(ChildForms().size(), before + 1);
        TfrmManderu* w = Newest();
        EXPECT_EQ(typeid(*w), c.type);
        // The typed span decides this: 1e-3 stays shallow, 3e-16 does not.
        EXPECT_EQ(w->Deep(), c.deep);
        EXPECT_EQ(w->FCalcWidth, c.entry.width.toInt());
        EXPECT_EQ(w->FThreadCount, c.entry.threads.toInt());
        ASSERT_TRUE(WaitIdle(w));
        const QString panel = c.panel.isEmpty() ? c.location : c.panel;
        EXPECT_EQ(w->StatusBar1->PanelText(2).toStdString(), panel.toStdString());
        // The tip is broken into lines for display, so the newlines are taken out before
        // comparing.
        EXPECT_EQ(w->StatusBar1->PanelTip(2).remove(QLatin1Char('\n')).toStdString(), c.location.toStdString());
    }
    // The first is the square typed, bit for bit, with its values.
    TfrmManderu* first = dynamic_cast<TfrmManderu*>(ChildForms().last());
    // last() gave the oldest window, the one of the first case. Its edges are the centre minus and
    // plus half the span, 0.5 / 2 = 0.25.
    EXPECT_EQ(first->View().BottomLeft.Re, -0.75L - 0.25L);
    EXPECT_EQ(first->View().TopLeft.Im, 0.1L + 0.25L);
    EXPECT_EQ(WindowValues(first), ReferenceValues(Kind::Mandel2, first->View(), 40, 40));
}

// Takes each case through a refusal and its repair: a good entry with one field spoiled, OK, a
// look at the dialog 300 ms later, then the good entry and OK again, which opens the window and
// lets PressCtrlG return.
TEST_F(GoToTest, BadTextsAreRefusedInTheDialogWhichStaysOpen)
{
    const TEntry good{"RadioButton1", "-0.75", "0.1", "0.5", "20", "1"};
    struct Case {
        const char* field;
        // -1e5000 and 1e-5000 lie beyond even an 80-bit long double, which would turn them into
        // infinity and zero. They are still reported as out of range, like 1e-4950, and not as
        // "inf" or "0" are.
        QString text;
        QString message;
    } cases[] = {
        {"edtRe", "abc", QStringLiteral("中心の実部：'abc' は有限の十進数ではありません")},
        {"edtRe", "", QStringLiteral("中心の実部：'' は有限の十進数ではありません")},
        {"edtIm", "1,5", QStringLiteral("中心の虚部：'1,5' は有限の十進数ではありません")},
        {"edtIm", "inf", QStringLiteral("中心の虚部：'inf' は有限の十進数ではありません")},
        {"edtRe", "2e6",
         QStringLiteral("中心の実部は -1000000 から 1000000 までの数で指定してください（2e6 は扱えません）")},
        {"edtRe", QString(6001, QLatin1Char('1')), QStringLiteral("中心の実部は 6000 文字までにしてください")},
        {"edtSpan", "0", QStringLiteral("表示の幅：'0' は正の有限の十進数ではありません")},
        {"edtSpan", "-1", QStringLiteral("表示の幅：'-1' は正の有限の十進数ではありません")},
        {"edtSpan", "1e-4950",
         QStringLiteral("表示の幅は 1e-4900 から 1000000 までの数で指定してください（1e-4950 は扱えません）")},
        {"edtSpan", "1e-5000",
         QStringLiteral("表示の幅は 1e-4900 から 1000000 までの数で指定してください（1e-5000 は扱えません）")},
        {"edtIm", "-1e5000",
         QStringLiteral("中心の虚部は -1000000 から 1000000 までの数で指定してください（-1e5000 は扱えません）")},
        {"edtWidth", "5000",
         QStringLiteral("画像の幅は 1 から 4096 までの整数で指定してください（5000 は扱えません）")},
        {"edtThread", "x", QStringLiteral("スレッド数：'x' は整数ではありません")},
        {"edtSamples", "9",
         QStringLiteral("1 画素のサンプルは 1 から 8 までの整数で指定してください（9 は扱えません）")},
        {"edtSamples", "0",
         QStringLiteral("1 画素のサンプルは 1 から 8 までの整数で指定してください（0 は扱えません）")},
    };
    bool dialogShownAtError = true;
    // Notes the text and whether the dialog was visible when the error arrived. The flag can go
    // from true to false but not back, so one refusal without its dialog is enough to fail the
    // check after the loop.
    SetErrorSink([&](const QString& text, const QString&) {
        errors << text;
        dialogShownAtError = dialogShownAtError && frmGoTo->isVisible();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        errors.clear();
        WhenDialogShows(QStringLiteral("frmGoTo"), [&](QWidget* d) {
            // With the other fields good, the message can come from the spoiled one alone.
            Fill(d, good);
            auto* refused = Child<QLineEdit>(d, QString::fromLatin1(c.field));
            refused->setText(c.text);
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            // Once the box has been shown from the dialog's loop: all as typed,
            // the refused field selected, no window; then mended and opened.
            QTimer::singleShot(300, d, [&, d, refused] {
                // This runs after the outer handler has returned, hence d and refused are captured
                // by value; what is captured by reference outlives the dialog.
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(refused->text(), c.text);
                EXPECT_EQ(refused->selectedText(), c.text);
                // The span field stands for the fields left alone, except in the span cases, where
                // it is the refused field itself.
                EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtSpan"))->text(),
                          QString::fromLatin1(c.field) == "edtSpan" ? c.text : good.span);
                EXPECT_TRUE(ChildForms().isEmpty());
                // The dialog has to be brought to a close here, or PressCtrlG would not return.
                Fill(d, good);
                QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            });
        });
        PressCtrlG();
        EXPECT_FALSE(frmGoTo->isVisible());
        // One message in total: the mended entry must not raise a second.
        EXPECT_EQ(errors, QStringList{c.message});
        ASSERT_EQ(ChildForms().size(), 1);
        ASSERT_TRUE(WaitIdle(Newest()));
        // The next case expects no windows while its dialog is open.
        CloseAllChildren();
    }
    EXPECT_TRUE(dialogShownAtError);
}

// The dialog starts from where the active window is: OK opens that place
// again, deep windows included, with every digit of the centre.
TEST_F(GoToTest, TheDialogStartsFromTheActiveWindow)
{
    // 16 + 30 = 46 decimals, far more than the roughly 19 digits of an 80-bit long double, so a
    // centre that had passed through one would not come back whole.
    const QString re = QStringLiteral("-0.7436438870371587") + QString(30, QLatin1Char('1'));
    for (const TEntry& e : {TEntry{"RadioButton2", "0.25", "-0.5", "0.01", "30", "2"},
                            TEntry{"RadioButton1", re, "0.13182590420531", "3e-40", "24", "1", "3"}}) {
        WhenDialogShows(QStringLiteral("frmGoTo"), [&e](QWidget* d) {
            Fill(d, e);
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        PressCtrlG();
        TfrmManderu* w = Newest();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(WaitIdle(w));
        // The dialog takes its starting values from the active window, so this has to be the one
        // just computed.
        ActivateChildForm(w);
        // Types nothing: it compares what the dialog offers and presses OK, so the second window
        // rests on the dialog's own texts.
        WhenDialogShows(QStringLiteral("frmGoTo"), [w](QWidget* d) {
            auto text = [d](const char* name) { return Child<QLineEdit>(d, QString::fromLatin1(name))->text(); };
            // Builds the expected tip from the dialog's fields. A negative imaginary part brings
            // its own sign, so the + is put in for the others.
            EXPECT_EQ(QStringLiteral("倍率 %1  中心 %2%3%4i")
                          .arg(w->MagnificationText(), text("edtRe"), text("edtIm").startsWith('-') ? "" : "+",
                               text("edtIm")),
                      w->StatusBar1->PanelTip(2).remove(QLatin1Char('\n')));
            EXPECT_EQ(text("edtWidth"), QString::number(w->FCalcWidth));
            EXPECT_EQ(text("edtThread"), QString::number(w->FThreadCount));
            EXPECT_EQ(text("edtSamples"), QString::number(w->Image().Samples()));
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        PressCtrlG();
        TfrmManderu* again = Newest();
        ASSERT_NE(again, w);
        ASSERT_TRUE(WaitIdle(again));
        EXPECT_EQ(typeid(*again), typeid(*w));
        EXPECT_EQ(again->Deep(), w->Deep());
        EXPECT_EQ(again->StatusBar1->PanelText(2), w->StatusBar1->PanelText(2));
        EXPECT_EQ(WindowValues(again), WindowValues(w));
        // Checked against the entry and not against w, so that two windows which both lost the 3
        // samples would not pass.
        EXPECT_EQ(again->Image().Samples(), e.samples.toInt());
        EXPECT_EQ(again->Image().Picture(), w->Image().Picture());
    }
}

// The refusal's box, real and answered late, shows above the still open
// dialog, as in the program: the dialog runs inside the program's own loop.
// Once it is answered the dialog is as typed and opens the mended entry.
TEST_F(GoToTest, ARefusalBoxAnsweredLateLeavesTheDialogAsTyped)
{
    struct Case {
        const char* dialog;
        // std::function holds both PressCtrlG and the lambda that clicks the button.
        std::function<void()> open;
        const char* field;
        QString bad, good;
        QString message;
    } cases[] = {
        {"frmGoTo", PressCtrlG, "edtSpan", "1e-4950", "0.5",
         QStringLiteral("表示の幅は 1e-4900 から 1000000 までの数で指定してください（1e-4950 は扱えません）")},
        {"frmCalcSpec", [] { QTest::mouseClick(frmMain->btnNew, Qt::LeftButton); }, "edtWidth", "5000", "30",
         QStringLiteral("幅は 1 から 4096 までの整数で指定してください（5000 は扱えません）")},
    };
    TLateAnswers& boxes = AnswerBoxesLate(700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        bool boxAboveDialog = false;
        WhenDialogShows(QString::fromLatin1(c.dialog), [&](QWidget* d) {
            auto* field = Child<QLineEdit>(d, QString::fromLatin1(c.field));
            field->setText(c.bad);
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            // The box appears after this handler has returned to the dialog's loop, so a timer
            // does the watching.
            auto* poll = new QTimer(d);
            QObject::connect(poll, &QTimer::timeout, d, [&, d, field, poll] {
                // One tick that finds the box as the active modal widget, with the dialog still
                // visible, sets the flag for good. The box is answered late so that a 20 ms tick
                // can catch it.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    boxAboveDialog = boxAboveDialog || (box->isVisible() && d->isVisible());
                if (boxes.Shown.isEmpty()) return;  // not answered yet
                // Ends the watching, as the mended entry must be sent once. It is deleteLater()
                // because this code runs from the timer's own signal.
                poll->deleteLater();
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(field->text(), c.bad);
                EXPECT_TRUE(ChildForms().isEmpty());
                field->setText(c.good);
                QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            });
            poll->start(20);
        });
        // From inside a loop, as a key press reaches the program.
        QEventLoop loop;
        // The zero timer fires once loop.exec() is running. open() then blocks until the dialog
        // has closed, and quit() lets the test go on.
        QTimer::singleShot(0, &loop, [&] {
            c.open();
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(boxAboveDialog);
        ASSERT_EQ(boxes.Shown.size(), 1);
        // The recorded text carries the box's caption in front of the message, hence endsWith.
        EXPECT_TRUE(boxes.Shown[0].endsWith(c.message)) << boxes.Shown[0].toStdString();
        // The next case's timer takes an empty list to mean "not answered yet"; an old entry would
        // set it off too early.
        boxes.Shown.clear();
        ASSERT_EQ(ChildForms().size(), 1);
        ASSERT_TRUE(WaitIdle(Newest()));
        CloseAllChildren();
    }
}

// The dialogs hand the focus back to where it was when they close, which may
// be a button of another window: the window they opened stays in front.
TEST_F(GoToTest, TheOpenedWindowStaysInFrontWhenTheFocusWasInAnother)
{
    TfrmManderu* a = ComputedWindow(40);
    for (const char* dialog : {"frmGoTo", "frmCalcSpec"}) {
        SCOPED_TRACE(dialog);
        ActivateChildForm(a);
        a->btnColoring->setFocus();
        // OK goes in with whatever the dialog offers, as the place opened does not matter here.
        WhenDialogShows(QString::fromLatin1(dialog), [](QWidget* d) {
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        // The new window is found as the one missing from this list and not by its position, since
        // which window is in front is the very thing under test.
        const QList<QWidget*> before = ChildForms();
        if (QString::fromLatin1(dialog) == "frmGoTo") PressCtrlG();
        else {
            QApplication::setActiveWindow(frmMain);
            QTest::keyClick(frmMain, Qt::Key_N, Qt::ControlModifier);
        }
        // Works off events still queued after the dialog closed, so that a late change of focus or
        // activation happens before the check.
        QApplication::processEvents();
        TfrmManderu* opened = nullptr;
        for (QWidget* f : ChildForms())
            if (!before.contains(f)) opened = dynamic_cast<TfrmManderu*>(f);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(MdiHost()->currentSubWindow(), opened->parentWidget());
        ASSERT_TRUE(WaitIdle(opened));
    }
}

// The Julia kinds take the constant's two fields (only they: the fields are
// off for the Mandelbrot kinds), shallow and past the wall; the dialog
// started from such a window offers its kind and constant again, bit for bit.
TEST_F(GoToTest, JuliaKindsOpenWithTheirConstant)
{
    // The same digits as the texts typed below, so the parsed constant can be compared for
    // equality.
    const TComplex rabbit{-0.12256116687665361L, 0.74486176661974424L};
    // setText() also works on a field that is off, which the last entry of the refusals table
    // relies on.
    auto typeConstant = [](QWidget* d, const QString& re, const QString& im) {
        Child<QLineEdit>(d, QStringLiteral("edtJuliaRe"))->setText(re);
        Child<QLineEdit>(d, QStringLiteral("edtJuliaIm"))->setText(im);
    };
    struct Case {
        TEntry entry;
        const std::type_info& type;
        bool deep;
    } cases[] = {
        {{"RadioButton4", "0", "0", "3", "40", "2"}, typeid(TfrmJulia), false},
        // Beside a repelling fixed point of z^3 + c: detail at every depth.
        {{"RadioButton5", "1.14462489368107219", "-0.26018631049923069", "1e-15", "24", "2"}, typeid(TfrmJulia2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.kind);
        WhenDialogShows(QStringLiteral("frmGoTo"), [&](QWidget* d) {
            // Fill comes first because it selects the kind, and the kind decides whether the
            // constant's fields are on.
            Fill(d, c.entry);
            EXPECT_TRUE(Child<QLineEdit>(d, QStringLiteral("edtJuliaRe"))->isEnabled());
            // The space leading the second text has to be dropped: the constant must equal rabbit,
            // and the dialog later offers the text without it.
            typeConstant(d, QStringLiteral("-0.12256116687665361"), QStringLiteral(" 0.74486176661974424"));
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        PressCtrlG();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        TfrmManderu* w = Newest();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(typeid(*w), c.type);
        EXPECT_EQ(w->Deep(), c.deep);
        EXPECT_EQ(w->Image().JuliaC().Re, rabbit.Re);
        EXPECT_EQ(w->Image().JuliaC().Im, rabbit.Im);
        ASSERT_TRUE(WaitIdle(w));
        // The tip breaks long lines anywhere.
        EXPECT_TRUE(w->StatusBar1->PanelTip(2)
                        .remove(QLatin1Char('\n'))
                        .endsWith(QStringLiteral("定数 -0.12256116687665361+0.74486176661974424i")))
            << w->StatusBar1->PanelTip(2).toStdString();
        // The deep case has no reference here and rests on the comparison of its two windows
        // further down.
        if (!c.deep) EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Julia2, w->View(), 40, 40, rabbit));
        // Again from the window: the same kind, constant and pixels.
        WhenDialogShows(QStringLiteral("frmGoTo"), [&](QWidget* d) {
            // Nothing is typed this time, so the second window opens from what the dialog took
            // over from w.
            EXPECT_TRUE(Child<QRadioButton>(d, QString::fromLatin1(c.entry.kind))->isChecked());
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtJuliaRe"))->text(),
                      QStringLiteral("-0.12256116687665361"));
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtJuliaIm"))->text(), QStringLiteral("0.74486176661974424"));
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        PressCtrlG();
        TfrmManderu* again = Newest();
        ASSERT_NE(again, w);
        ASSERT_TRUE(WaitIdle(again));
        EXPECT_EQ(typeid(*again), c.type);
        EXPECT_EQ(again->Deep(), c.deep);
        EXPECT_EQ(WindowValues(again), WindowValues(w));
        const std::vector<uint32_t> values = WindowValues(w);
        const std::set<uint32_t> counts(values.begin(), values.end());
        // Backs the comparison above: two pictures of one even value would agree without proving
        // much.
        EXPECT_GE(counts.size(), 5u) << "a view with detail";
        CloseAllChildren();
    }

    // Bad constants are refused in the open dialog; a Mandelbrot kind
    // ignores the fields, which are off.
    SetErrorSink([&](const QString& text, const QString&) { errors << text; });
    // An empty message marks an entry that is accepted: the Mandelbrot kind with an unusable
    // constant.
    const struct {
        const char* kind;
        QString re, im, message;
    } refusals[] = {
        {"RadioButton6", "abc", "0", QStringLiteral("定数の実部：'abc' は有限の十進数ではありません")},
        {"RadioButton4", "0", "nan", QStringLiteral("定数の虚部：'nan' は有限の十進数ではありません")},
        {"RadioButton5", "-3e6", "0",
         QStringLiteral("定数の実部は -1000000 から 1000000 までの数で指定してください（-3e6 は扱えません）")},
        {"RadioButton1", "abc", "nan", QString()},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.kind);
        errors.clear();
        WhenDialogShows(QStringLiteral("frmGoTo"), [&](QWidget* d) {
            Fill(d, TEntry{r.kind, "0.3", "0.1", "0.5", "20", "1"});
            typeConstant(d, r.re, r.im);
            // The message doubles as the expected state: the entries that have one use a Julia
            // kind, whose fields are on.
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtJuliaRe"))->isEnabled(), !r.message.isEmpty());
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            // An accepted entry has closed the dialog with the click above, so the second attempt
            // is arranged for refusals only.
            if (!r.message.isEmpty())
                QTimer::singleShot(300, d, [&, d] {
                    EXPECT_TRUE(d->isVisible());
                    EXPECT_TRUE(ChildForms().isEmpty());
                    // Replacing both parts mends the entry whichever of them was refused.
                    typeConstant(d, QStringLiteral("0"), QStringLiteral("1"));
                    QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
                });
        });
        PressCtrlG();
        EXPECT_FALSE(frmGoTo->isVisible());
        EXPECT_EQ(errors, r.message.isEmpty() ? QStringList{} : QStringList{r.message});
        ASSERT_EQ(ChildForms().size(), 1);
        ASSERT_TRUE(WaitIdle(Newest()));
        CloseAllChildren();
    }
}
