// A sequence saved as a video through its own save dialog: the encode runs
// behind a progress dialog, ends with the file, and a cancel leaves none.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/Main.h"
#include "base/Memory.h"
#include "sequence/SequenceProgress.h"
#include "sequence/SheetSaver.h"
#include "tests/FailingThreads.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "widgets/ProgressBox.h"

using SheetVideoTest = AppTest;

namespace {
TfrmSequenceProgress* CompleteSequence(int side, const QString& count)
{
    TfrmManderu* src = ComputedWindow(side);
    Drag(src, QPoint(side / 2, side / 2), QPoint(side / 2 + 3, side / 2 + 1));
    AnswerCount(QStringLiteral("frmPicCntDialog"), count);
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    TfrmSequenceProgress* seq = nullptr;
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) seq = s;
    EXPECT_NE(seq, nullptr);
    if (seq) {
        EXPECT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    }
    return seq;
}
}  // namespace

TEST_F(SheetVideoTest, TheSaveDialogOffersVideosAndWritesOne)
{
    TfrmSequenceProgress* seq = CompleteSequence(40, QStringLiteral("10"));
    ASSERT_NE(seq, nullptr);
    QStringList filters;
    WhenDialogShows(QStringLiteral("SavePictureDialog1"), [&filters](QWidget* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        filters = dialog->nameFilters();
        dialog->selectNameFilter(QStringLiteral("アニメーション PNG (*.apng)"));
        Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("zoom"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(seq->btnSave, Qt::LeftButton);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QStringLiteral("PNG (*.png)"),
                                    QStringLiteral("MP4 動画 (*.mp4)"), QStringLiteral("WebM 動画 (*.webm)"),
                                    QStringLiteral("アニメーション PNG (*.apng)")}));
    ASSERT_TRUE(WaitUntil([] { return QFile::exists(QStringLiteral("zoom.apng")); }, 20000));
    EXPECT_TRUE(WaitUntil([] { return QDir().entryList({QStringLiteral("*.part")}).isEmpty(); }, 5000));
    EXPECT_GT(QFile(QStringLiteral("zoom.apng")).size(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

TEST_F(SheetVideoTest, ACancelledExportLeavesNoFileAndItsBoxStaysAway)
{
    TfrmSequenceProgress* seq = CompleteSequence(300, QStringLiteral("40"));
    ASSERT_NE(seq, nullptr);
    TSheetSaver* saver = seq->Saver();
    bool ended = false, written = true;
    QObject::connect(saver, &TSheetSaver::exportEnded, [&](bool w) {
        ended = true;
        written = w;
    });
    seq->SaveSheet(QStringLiteral("long.webm"), TSheetFormat::WebM);
    QPointer<TProgressBox> progress = saver->Progress();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->LabelText(), QStringLiteral("動画を書き出しています…"));
    EXPECT_EQ(progress->Maximum(), VideoSteps(40));
    QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    // Once cancelled, the box does not come back while the thread ends.
    bool reappeared = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            reappeared = reappeared || (progress && progress->isVisible());
            return ended;
        },
        60000));
    EXPECT_FALSE(reappeared);
    EXPECT_FALSE(written);
    EXPECT_FALSE(seq->Saved());
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty()) << QDir().entryList(QDir::Files).join(' ').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return progress.isNull(); }, 5000));
}

// A box that comes due while an export runs is shown from the outermost
// event loop, and the export ends while it is open: its progress box goes
// only once the box has been answered (it went from under a nested loop
// before, and the answer crashed).
TEST_F(SheetVideoTest, AnExportThatEndsUnderALateBoxEndsCleanly)
{
    TfrmSequenceProgress* seq = CompleteSequence(300, QStringLiteral("40"));
    ASSERT_NE(seq, nullptr);
    TLateAnswers& answers = AnswerBoxesLate(8000);
    bool ended = false, endedUnderBox = false, keptUnderBox = false;
    QPointer<TProgressBox> progress;
    QObject::connect(seq->Saver(), &TSheetSaver::exportEnded, [&](bool written) {
        EXPECT_TRUE(written);
        ended = true;
        endedUnderBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        // A moment later, with the box still open, the progress box is still there.
        QTimer::singleShot(
            200, [&] { keptUnderBox = progress && qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
    });
    seq->SaveSheet(QStringLiteral("zoom.mp4"), TSheetFormat::Mp4);
    progress = seq->Saver()->Progress();
    ShowError(QStringLiteral("途中の知らせ"));
    ASSERT_TRUE(WaitUntil([&] { return ended && answers.Shown.size() == 1 && progress.isNull(); }, 60000));
    EXPECT_TRUE(endedUnderBox);
    EXPECT_TRUE(keptUnderBox);
    EXPECT_TRUE(QFile::exists(QStringLiteral("zoom.mp4")));
    EXPECT_TRUE(seq->Saved());
}

// The window and the program close during an export: the export is
// cancelled, the window goes once its thread has ended, and no file stays.
TEST_F(SheetVideoTest, ClosingDuringAnExportCancelsItAndLeavesNoFile)
{
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "program" : "window");
        TfrmSequenceProgress* seq = CompleteSequence(300, QStringLiteral("40"));
        ASSERT_NE(seq, nullptr);
        seq->SaveSheet(QStringLiteral("zoom.bmp"));  // nothing to lose but the export
        ASSERT_TRUE(seq->Saved());
        QFile::remove(QStringLiteral("zoom.bmp"));
        QPointer<TfrmSequenceProgress> alive(seq);
        seq->SaveSheet(QStringLiteral("long.webm"), TSheetFormat::WebM);
        ASSERT_TRUE(seq->Saver()->Exporting());
        if (program) {
            for (QWidget* child : ChildForms())
                if (auto* w = dynamic_cast<TfrmManderu*>(child)) w->SaveImage(QStringLiteral("source.bmp"));
            // The export is the one thing to lose: asked, answered late.
            AnswerBoxesLate(20).Choice = QStringList{QStringLiteral("終了")};
            EXPECT_FALSE(frmMain->close());
        } else {
            EXPECT_FALSE(seq->Close());
        }
        ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }, 60000));
        EXPECT_TRUE(QDir().entryList({QStringLiteral("*.webm*")}, QDir::Files).isEmpty())
            << QDir().entryList(QDir::Files).join(' ').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        CloseAllChildren();
    }
}

// A system that refuses the export's thread: a message, no file and no
// progress box left behind.
TEST_F(SheetVideoTest, ARefusedExportThreadLeavesNoDialog)
{
    TfrmSequenceProgress* seq = CompleteSequence(40, QStringLiteral("10"));
    ASSERT_NE(seq, nullptr);
    FailThreadStarts(1);
    const QString message = ErrorOf([seq] { seq->SaveSheet(QStringLiteral("zoom.mp4"), TSheetFormat::Mp4); });
    FailThreadStarts(0);
    EXPECT_EQ(message, QStringLiteral("システムが新しいスレッドを開始できないため、動画を書き出せません"));
    EXPECT_EQ(seq->findChild<TProgressBox*>(), nullptr);
    EXPECT_FALSE(seq->Saver()->Exporting());
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty());
}

// The encoder's own buffers count against the memory budget.
TEST_F(SheetVideoTest, AnExportTheMemoryCannotHoldIsRefused)
{
    TfrmSequenceProgress* seq = CompleteSequence(40, QStringLiteral("10"));
    ASSERT_NE(seq, nullptr);
    SetImageMemoryBudget(MemoryInUse() + EncoderMemory(TVideoFormat::Mp4, 40, 40) - 1);
    const QString message = ErrorOf([seq] { seq->SaveSheet(QStringLiteral("zoom.mp4"), TSheetFormat::Mp4); });
    SetImageMemoryBudget(0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("メモリが足りません"))) << message.toStdString();
    EXPECT_FALSE(seq->Saver()->Exporting());
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty());
}
