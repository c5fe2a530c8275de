// Hostile texts in every field of every dialog: each gives its defined
// result, and nothing that was there is lost.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/CalcSpec.h"
#include "app/Main.h"
#include "color/StripBox.h"
#include "color/UniColorDialog.h"
#include "fractal/Manderu.h"
#include "playback/LoadSequence.h"
#include "sequence/PicCntDialog.h"
#include "sequence/PicCntDialog2.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using HostileTest = AppTest;

namespace {
// Of these only -5, 0 and 100000 count as integers. Blanks, a plus sign and a hexadecimal prefix
// are not accepted, and 99999999999 does not fit in 32 bits. The three that do parse lie outside
// the ranges tested below.
const char* const kHostile[] = {"", "abc", " 12", "+3", "0x10", "-5", "0", "99999999999", "100000"};

QString NotInteger(const QString& text) { return QStringLiteral("'%1' は整数ではありません").arg(text); }

void Fill(QWidget* d, const char* name, const QString& text)
{
    Child<QLineEdit>(d, QString::fromLatin1(name))->setText(text);
}

}  // namespace

namespace {
// OK, which refuses and leaves the dialog open with its box above it; then
// キャンセル once the dialog's loop has shown the box.
void OkThenCancel(QWidget* d)
{
    // Meant for refused input only. The Cancel that follows is what ends the dialog and lets the
    // click that opened it return.
    QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
    QTimer::singleShot(50, d,
                       [d] { QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn2")), Qt::LeftButton); });
}
}  // namespace

TEST_F(HostileTest, NewFractalDialogFields)
{
    // Two kinds of refusal: a text that parses but lies outside 1 to 4096 is told the range, and
    // one that does not parse is told it is no integer.
    auto expectedWidth = [](const QString& t) {
        if (t == QStringLiteral("-5") || t == QStringLiteral("0") || t == QStringLiteral("100000"))
            return QStringLiteral("幅は 1 から 4096 までの整数で指定してください（%1 は扱えません）").arg(t);
        return QStringLiteral("幅：") + NotInteger(t);
    };
    auto expectedThreads = [](const QString& t) {
        if (t == QStringLiteral("-5") || t == QStringLiteral("0") || t == QStringLiteral("100000"))
            return QStringLiteral("スレッド数は 1 から 64 までの整数で指定してください（%1 は扱えません）").arg(t);
        return QStringLiteral("スレッド数：") + NotInteger(t);
    };
    int cases = 0;
    for (const char* raw : kHostile) {
        const QString text = QString::fromLatin1(raw);
        // One field is hostile at a time while the other holds a valid 50 or 1, so the single
        // expected message can only come from the field under test.
        for (bool widthField : {true, false}) {
            errors.clear();
            WhenDialogShows(QStringLiteral("frmCalcSpec"), [&](QWidget* d) {
                Fill(d, "edtWidth", widthField ? text : QStringLiteral("50"));
                Fill(d, "edtThread", widthField ? QStringLiteral("1") : text);
                OkThenCancel(d);
            });
            QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
            EXPECT_EQ(errors, QStringList{widthField ? expectedWidth(text) : expectedThreads(text)}) << raw;
            EXPECT_TRUE(ChildForms().isEmpty()) << raw;
            ++cases;
        }
    }
    // 1000 threads is refused like 0.
    errors.clear();
    // 1000 would be a valid width, so this also shows that the thread field has its own, lower
    // limit of 64.
    WhenDialogShows(QStringLiteral("frmCalcSpec"), [&](QWidget* d) {
        Fill(d, "edtWidth", QStringLiteral("50"));
        Fill(d, "edtThread", QStringLiteral("1000"));
        OkThenCancel(d);
    });
    QTest::mouseClick(frmMain->btnNew, Qt::LeftButton);
    EXPECT_EQ(errors,
              QStringList{QStringLiteral("スレッド数は 1 から 64 までの整数で指定してください（1000 は扱えません）")});
    // Nine texts in two fields make 18; a loop that skipped some would otherwise pass unnoticed.
    EXPECT_EQ(cases, 18);
}

TEST_F(HostileTest, ChannelEditorFields)
{
    for (const char* field : {"edtMax", "edtMin", "edtFreq"}) {
        for (const char* raw : kHostile) {
            const QString text = QString::fromLatin1(raw);
            // Built afresh for each text, so a value stored in one round cannot leak into the
            // next.
            TColorChannel ch{0x0000FF, 3, false, 20, 80, 5};
            errors.clear();
            int32_t typed = 0;
            const bool isInteger = TryStrToInt(text, typed);
            // The handler clicks OK once and no Cancel follows, so Execute is expected to return
            // even for a text that it reports as no integer.
            WhenDialogShows(QStringLiteral("frmUniColorDialog"), [&](QWidget* d) {
                Fill(d, field, text);
                QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
            });
            frmUniColorDialog->Execute(ch);
            // Begins as a copy of the starting channel and changes in one member at most.
            // Comparing whole channels thus also shows that the other members were left alone: -5
            // in edtFreq, for example, may alter Freq and nothing else.
            TColorChannel expected{0x0000FF, 3, false, 20, 80, 5};
            if (isInteger) {
                // Whole numbers are stored as typed, out of range or not.
                if (QByteArray(field) == "edtMax") expected.Upper = typed;
                if (QByteArray(field) == "edtMin") expected.Lower = typed;
                if (QByteArray(field) == "edtFreq") expected.Freq = typed;
                EXPECT_TRUE(errors.isEmpty()) << field << " " << raw;
            } else {
                EXPECT_EQ(errors, QStringList{NotInteger(text)}) << field << " " << raw;
            }
            EXPECT_EQ(ch, expected) << field << " " << raw;
            // The strips still paint, whatever was stored.
            frmUniColorDialog->PaintBox1->grab();
        }
    }
}

TEST_F(HostileTest, FrameCountFields)
{
    auto* w = NewMandelWindow(40, 1);
    w->StartCalc();
    ASSERT_TRUE(WaitIdle(w));
    Drag(w, QPoint(20, 20), QPoint(25, 22));
    // Each text must be refused, since the integers among them lie outside 2 to 10000. If " 12" or
    // "+3" were taken as 12 or 3, they would be in range and no error would appear.
    for (const char* raw : kHostile) {
        const QString text = QString::fromLatin1(raw);
        int32_t n = 0;
        const bool isInteger = TryStrToInt(text, n);
        // The same field is tried in both dialogs: the one opened from the window's button and the
        // batch one from the main window.
        for (bool batch : {false, true}) {
            errors.clear();
            WhenDialogShows(batch ? QStringLiteral("frmPicCntDialog2") : QStringLiteral("frmPicCntDialog"),
                            [&](QWidget* d) {
                                Fill(d, "edtPicCnt", text);
                                QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
                            });
            QTest::mouseClick(batch ? frmMain->btnSpecial : w->btnSequence, Qt::LeftButton);
            // Stops the test here if there is no message, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1) << raw;
            if (!isInteger) EXPECT_EQ(errors[0], NotInteger(text));
            else
                EXPECT_EQ(
                    errors[0],
                    QStringLiteral("コマ数は 2 から 10000 までの整数で指定してください（%1 は扱えません）").arg(text));
            // A refusal must leave nothing half started: the window feeds no sequence and no
            // progress window exists.
            EXPECT_FALSE(w->FeedsSequence()) << raw;
            for (QWidget* f : ChildForms()) EXPECT_EQ(dynamic_cast<TfrmSequenceProgress*>(f), nullptr) << raw;
        }
    }
}

TEST_F(HostileTest, PlaybackFields)
{
    TfrmLoadSequence* d = frmLoadSequence;
    for (const char* raw : kHostile) {
        const QString text = QString::fromLatin1(raw);
        int32_t n = 0;
        const bool positive = TryStrToInt(text, n) && n > 0;
        // Sets a known valid value first. setText signals a change only when the text differs, and
        // after one refused text the field already reads 1.
        d->edtWidth->setText(QStringLiteral("200"));
        d->edtWidth->setText(text);
        // The field corrects itself as soon as its text changes: anything but a positive integer
        // becomes 1, in the text and in the stored number alike.
        EXPECT_EQ(d->edtWidth->text(), positive ? text : QStringLiteral("1")) << raw;
        EXPECT_EQ(d->FPicWidth, positive ? n : 1) << raw;
        d->edtPicCnt->setText(QStringLiteral("49"));
        d->edtPicCnt->setText(text);
        EXPECT_EQ(d->edtPicCnt->text(), positive ? text : QStringLiteral("1")) << raw;
        errors.clear();
        // Gives the timer a known interval of 100, which a text that is no integer must leave in
        // place.
        d->edtSec->setText(QStringLiteral("100"));
        d->edtSec->setText(text);
        int32_t ms = 0;
        if (TryStrToInt(text, ms)) {
            EXPECT_TRUE(errors.isEmpty()) << raw;
            // Small values are raised to the minimum: -5 and 0 both give kMinInterval.
            EXPECT_EQ(d->Timer1->interval(), std::max(ms, TfrmLoadSequence::kMinInterval)) << raw;
        } else {
            EXPECT_EQ(errors, QStringList{NotInteger(text)}) << raw;
            EXPECT_EQ(d->Timer1->interval(), 100) << raw;
        }
        d->Timer1Timer();  // a tick with whatever the fields hold
    }
    // The largest whole numbers: the cell lies far past any sheet.
    d->edtWidth->setText(QStringLiteral("2147483647"));
    d->edtPicCnt->setText(QStringLiteral("2147483647"));
    // The last index for a count of 2147483647, the largest 32-bit integer. One tick must wrap to
    // 0; counting on past the end would soon overflow.
    d->FAniIndex = 2147483646;
    d->Timer1Timer();
    EXPECT_EQ(d->FAniIndex, 0);
}

TEST_F(HostileTest, BatchSaveThatCannotBeWrittenIsReportedAndTheBatchGoesOn)
{
    // Two windows are needed to show that the batch goes on: the second error can only come if the
    // first failure did not stop it.
    auto* a = NewMandelWindow(40, 1);
    auto* b = NewMandelWindow(40, 1);
    a->StartCalc();
    b->StartCalc();
    ASSERT_TRUE(WaitIdle(a));
    ASSERT_TRUE(WaitIdle(b));
    Drag(a, QPoint(20, 20), QPoint(25, 22));
    Drag(b, QPoint(10, 20), QPoint(14, 18));
    // No process can create files in /proc, root included.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/proc")));
    WhenDialogShows(QStringLiteral("frmPicCntDialog2"), [](QWidget* d) {
        Fill(d, "edtPicCnt", QStringLiteral("10"));
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
    // Waits for both errors and for the end of the batch, and keeps the result instead of
    // asserting at once.
    const bool ended = WaitUntil([this] { return errors.size() == 2 && !frmMain->BatchRunning(); });
    // Restored before the assertion, which leaves the test on failure and would otherwise keep the
    // whole process in /proc for the tests that follow.
    QDir::setCurrent(dir->path());
    ASSERT_TRUE(ended);
    for (const QString& e : errors)
        EXPECT_TRUE(e.startsWith(QStringLiteral("ファイル 'frmSequenceProgress"))) << e.toStdString();
    // Each unsaved sheet stays in its window, complete, to be saved by hand.
    int kept = 0;
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) {
            EXPECT_TRUE(s->Complete());
            EXPECT_FALSE(s->Saved());
            ++kept;
        }
    // One sheet for each of the two windows.
    EXPECT_EQ(kept, 2);
}
