// A sequence saved as a video through its own save dialog: the encode runs
// behind a progress dialog, ends with the file, and a cancel leaves none.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include "common/Errors.h"
#include "common/Forms.h"
#include "sequence/SequenceProgress.h"
#include "sequence/SheetVideo.h"
#include "tests/FailingThreads.h"
#include "tests/TestSupport.h"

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
        dialog->selectNameFilter(kApngFilter);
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

TEST_F(SheetVideoTest, ACancelledExportLeavesNoFile)
{
    TfrmSequenceProgress* seq = CompleteSequence(300, QStringLiteral("40"));
    ASSERT_NE(seq, nullptr);
    TVideoExport* run = seq->SaveVideo(QStringLiteral("long.webm"), TVideoFormat::WebM);
    bool ended = false, written = true;
    QObject::connect(run, &TVideoExport::ended, [&](bool w) {
        ended = true;
        written = w;
    });
    ASSERT_TRUE(run->Progress());
    EXPECT_EQ(run->Progress()->labelText(), QStringLiteral("動画を書き出しています…"));
    QTest::mouseClick(run->Progress()->findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return ended; }, 60000));
    EXPECT_FALSE(written);
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty()) << QDir().entryList(QDir::Files).join(' ').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

// A system that refuses the export's thread: a message, no file and no
// progress dialog left behind.
TEST_F(SheetVideoTest, ARefusedExportThreadLeavesNoDialog)
{
    TfrmSequenceProgress* seq = CompleteSequence(40, QStringLiteral("10"));
    ASSERT_NE(seq, nullptr);
    FailThreadStarts(1);
    const QString message = ErrorOf([seq] { seq->SaveVideo(QStringLiteral("zoom.mp4"), TVideoFormat::Mp4); });
    FailThreadStarts(0);
    EXPECT_EQ(message, QStringLiteral("システムが新しいスレッドを開始できないため、動画を書き出せません"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seq->findChild<QProgressDialog*>(), nullptr);
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty());
}
