// How windows live and die: closes that are still being decided, frame
// closes during sequences, batches that lose a sequence, errors raised in
// done handlers and while a box is open, and images too large to hold.
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/Main.h"
#include "common/Errors.h"
#include "common/Forms.h"
#include "common/ImageFile.h"
#include "common/Memory.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "playback/LoadSequence.h"
#include "sequence/SequenceMath.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"

using LifecycleTest = AppTest;

namespace {
QList<TfrmSequenceProgress*> SequenceWindows()
{
    QList<TfrmSequenceProgress*> all;
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) all.append(s);
    return all;
}

QStringList Names()
{
    QStringList names;
    for (QWidget* f : ChildForms()) names << f->objectName().toLower();
    return names;
}
}  // namespace

// A second close that arrives while the first is still asking (its warning
// box open) is not a close that went through: the window stays listed and
// no new window takes its name.
TEST_F(LifecycleTest, ACloseStillBeingDecidedLeavesTheWindowOpenAndItsNameTaken)
{
    SetWarningSink({});  // the real box, so that the close query really waits
    TfrmManderu* w = ComputedWindow(40);
    w->SetOnCalcDone([](TfrmManderu*) {});
    QPointer<TfrmManderu> alive(w);
    bool during = true;
    QString newName, newBase;
    WhenDialogShows(QStringLiteral("WarningBox"), [&](QWidget* box) {
        during = CloseChildForm(w);
        TfrmManderu* other = NewMandelWindow(40, 1);
        newName = other->objectName();
        newBase = other->FBaseName;
        QTest::mouseClick(static_cast<QMessageBox*>(box)->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_FALSE(CloseChildForm(w));
    EXPECT_FALSE(during);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ChildForms().contains(w));
    EXPECT_NE(newName.toLower(), w->objectName().toLower());
    EXPECT_NE(newBase, w->FBaseName);
    w->SetOnCalcDone(nullptr);
}

// Closing the frame while a sequence runs is refused by its source and
// closes nothing, the sequence window and its frame window included; names
// stay unique throughout, and once the sequence is complete the frame
// closes with every window.
TEST_F(LifecycleTest, FrameCloseDuringASequenceClosesNothingAndLeavesNothingBehind)
{
    TfrmManderu* src = ComputedWindow(160);
    Drag(src, QPoint(80, 80), QPoint(84, 80));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("12"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    ASSERT_EQ(SequenceWindows().size(), 1);
    TfrmSequenceProgress* seq = SequenceWindows()[0];
    ASSERT_TRUE(seq->FFrame);
    QPointer<TfrmSequenceProgress> pseq(seq);
    QPointer<TfrmManderu> frame = seq->FFrame;

    EXPECT_FALSE(frmMain->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pseq.isNull());
    EXPECT_FALSE(frame.isNull());
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(frmMain->isVisible());
    const QStringList names = Names();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(' ').toStdString();

    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    EXPECT_TRUE(frmMain->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ChildForms().isEmpty());
    EXPECT_TRUE(MdiHost()->subWindowList().isEmpty());
}

// A click on the running sequence's source leaves a selection of no size;
// that sequence stops with its message, keeps its partial sheet savable,
// and the batch goes on with the other windows.
TEST_F(LifecycleTest, ABatchGoesOnAfterOneOfItsSequencesStops)
{
    TfrmManderu* a = ComputedWindow(200);
    TfrmManderu* b = ComputedWindow(40);
    TfrmManderu* c = ComputedWindow(40);
    Drag(a, QPoint(100, 100), QPoint(101, 100));
    Drag(b, QPoint(20, 20), QPoint(25, 22));
    Drag(c, QPoint(10, 20), QPoint(14, 18));
    // a is asked first: the most recently focused window comes first.
    MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    AnswerCount(QStringLiteral("frmPicCntDialog2"), QStringLiteral("40"));
    QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
    ASSERT_EQ(SequenceWindows().size(), 1);
    TfrmSequenceProgress* stopped = SequenceWindows()[0];
    ASSERT_EQ(stopped->FSource, a);
    ASSERT_EQ(stopped->State(), TfrmSequenceProgress::TState::Generating);

    QTest::mouseClick(a->PaintBox1, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(WaitUntil([stopped] { return stopped->State() == TfrmSequenceProgress::TState::Stopped; }));
    EXPECT_EQ(errors, QStringList{QStringLiteral("選択範囲が変わったため連続拡大を続けられません")});
    EXPECT_FALSE(a->FeedsSequence());
    ASSERT_TRUE(WaitUntil([] { return !frmMain->BatchRunning() && !frmMain->FPending; }));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_1.bmp")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_2.bmp")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("frmSequenceProgress.bmp")));
    // The stopped window stays with its partial sheet: the frames it did not
    // reach are white, and its save button works.
    ASSERT_EQ(SequenceWindows(), QList<TfrmSequenceProgress*>{stopped});
    EXPECT_TRUE(stopped->btnSave->isEnabled());
    const QImage& sheet = stopped->Image1->Image();
    const TSheetLayout layout = SheetLayout(40);
    EXPECT_EQ(Rgb(sheet, 0, 0) == 0xFFFFFFu, false);  // frame 0 was placed
    EXPECT_EQ(Rgb(sheet, (layout.Columns - 1) * 200 + 5, (layout.Rows - 1) * 200 + 5), 0xFFFFFFu);
    stopped->SaveSheet(QStringLiteral("partial.bmp"));
    EXPECT_EQ(LoadBitmap(QStringLiteral("partial.bmp")).size(), sheet.size());
    EXPECT_EQ(errors.size(), 1);
}

// An error in the end-of-calculation handler is reported in place, and the
// rest of the handler still runs: a close that waited goes through.
TEST_F(LifecycleTest, AnErrorInTheCalcDoneHandlerStillLetsAPendingCloseFinish)
{
    TfrmManderu* w = NewMandelWindow(1200, 1);
    QPointer<TfrmManderu> alive(w);
    w->StartCalc();
    EXPECT_FALSE(w->Close());  // refused while calculating
    w->SetOnCalcDone([](TfrmManderu* self) {
        self->SetOnCalcDone(nullptr);
        throw EFractalError(QStringLiteral("テストの失敗"));
    });
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(errors, QStringList{QStringLiteral("テストの失敗")});
}

// An error raised while another error's box is open waits for its turn.
TEST_F(LifecycleTest, ErrorsRaisedWhileABoxIsOpenAreShownInTurn)
{
    SetErrorSink({});
    QStringList shown;
    auto* answer = new QTimer(frmMain);
    answer->setInterval(20);
    QObject::connect(answer, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QStringLiteral("ErrorBox")) return;
        shown << box->text();
        if (box->text() == QStringLiteral("一つ目")) {
            // Two errors reach the event loop while this box is open; the
            // same one twice is shown once.
            QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("二つ目")); });
            QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("二つ目")); });
            QTest::qWait(50);
        }
        box->button(QMessageBox::Ok)->click();
    });
    answer->start();
    QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("一つ目")); });
    EXPECT_TRUE(WaitUntil([&shown] { return shown.size() >= 2; }, 5000));
    QTest::qWait(100);
    answer->stop();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("一つ目"), QStringLiteral("二つ目")}));
}

// Images beyond what the machine can hold are refused before anything is
// allocated: a sequence sheet and a sheet loaded for playback.
TEST_F(LifecycleTest, SheetsBeyondTheMemoryBudgetAreRefusedBeforeAllocation)
{
    struct Restore {
        ~Restore() { SetImageMemoryBudget(0); }
    } restore;
    EXPECT_GE(ImageMemoryBudget(), uint64_t(1) << 26);
    TfrmManderu* src = ComputedWindow(200);
    Drag(src, QPoint(100, 100), QPoint(110, 100));
    SaveBitmap(AllocateImage(600, 600), QStringLiteral("sheet.bmp"));  // 1.4 MB in memory
    SetImageMemoryBudget(1 << 20);                                     // 1 MB: a 1400 x 1400 sheet needs 7.8 MB

    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("49"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。1400 × 1400 ピクセルの画像を確保できません")});
    EXPECT_TRUE(SequenceWindows().isEmpty());
    EXPECT_FALSE(src->FeedsSequence());

    const QSize before = frmLoadSequence->Image1->Image().size();
    try {
        frmLoadSequence->LoadSheet(QStringLiteral("sheet.bmp"));
        ADD_FAILURE() << "a sheet beyond the budget was loaded";
    } catch (const EFractalError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("メモリが足りません"))) << e.Message().toStdString();
    }
    EXPECT_EQ(frmLoadSequence->Image1->Image().size(), before);
}
