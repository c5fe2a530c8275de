// Nothing lost without a question: a save asks before it replaces a file,
// the program asks before unsaved images and sheets go with it, and a
// sequence window before its sheet goes. Questions answered late, by real
// boxes.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/Main.h"
#include "base/ImageFile.h"
#include "playback/LoadSequence.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using SavingTest = AppTest;

namespace {
TfrmSequenceProgress* SequenceOf(TfrmManderu* src, int count)
{
    Drag(src, QPoint(src->FCalcWidth / 2, src->FCalcWidth / 2), QPoint(src->FCalcWidth / 2 + 3, src->FCalcWidth / 2));
    auto* seq = new TfrmSequenceProgress();
    seq->StartSequence(src, count);
    return seq;
}

QByteArray Head(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
}

// Types a name into the save dialog and accepts it; the replace question
// that follows is answered late, first "no" (the dialog stays, the file
// too), then "yes".
void SaveOverExisting(const QString& dialogName, const QString& name, const QString& target, QStringList& asked)
{
    WhenDialogShows(dialogName, [name, target, &asked](QWidget* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(name);
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            WhenDialogShows(QStringLiteral("ReplaceFileBox"), [&asked, answer](QWidget* box) {
                QTimer::singleShot(300, box, [&asked, box, answer] {
                    auto* question = static_cast<QMessageBox*>(box);
                    asked << question->text();
                    question->button(answer)->click();
                });
            });
            static_cast<QDialog*>(dialog)->accept();
            if (answer == QMessageBox::No) {
                EXPECT_TRUE(dialog->isVisible());  // still choosing
                EXPECT_EQ(Head(target), QByteArray("old"));
            }
        }
    });
}
}  // namespace

TEST_F(SavingTest, EverySaveAsksBeforeItReplacesAFile)
{
    TfrmManderu* w = ComputedWindow(40);
    TfrmSequenceProgress* seq = SequenceOf(w, 2);
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    for (QPushButton* button : {w->btnSave, seq->btnSave}) {
        SCOPED_TRACE(button == w->btnSave ? "image" : "sheet");
        QFile old(QStringLiteral("taken.bmp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QStringList asked;
        SaveOverExisting(QStringLiteral("SavePictureDialog1"), QStringLiteral("taken.bmp"), QStringLiteral("taken.bmp"),
                         asked);
        QTest::mouseClick(button, Qt::LeftButton);
        // The toolkit's own question, in Japanese, asked twice.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("taken.bmp "))) << asked[0].toStdString();
        EXPECT_FALSE(asked[0].contains(QStringLiteral("already"))) << asked[0].toStdString();
        EXPECT_TRUE(Head(QStringLiteral("taken.bmp")).startsWith("BM"));
        QFile::remove(QStringLiteral("taken.bmp"));
    }
    // A name the type rule completes is asked about as completed.
    QFile old(QStringLiteral("plain.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QStringList asked;
    SaveOverExisting(QStringLiteral("SavePictureDialog1"), QStringLiteral("plain"), QStringLiteral("plain.bmp"), asked);
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("plain.bmp "))) << asked[0].toStdString();
    EXPECT_TRUE(Head(QStringLiteral("plain.bmp")).startsWith("BM"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

// The sheet's dialog and the two open dialogs follow the same rule: a typed
// suffix of an offered type decides, otherwise the selected type.
TEST_F(SavingTest, TheTypedSuffixDecidesInTheSheetAndOpenDialogs)
{
    TfrmManderu* w = ComputedWindow(40);
    w->SaveImage(QStringLiteral("view.dat"), true);  // a view PNG under another name
    TfrmSequenceProgress* seq = SequenceOf(w, 10);
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    bool exported = false;
    QObject::connect(seq->Saver(), &TSheetSaver::exportEnded, [&exported] { exported = true; });
    struct Save {
        int filter;
        const char* typed;
        const char* written;
        QByteArray head;
    };
    const Save saves[] = {{0, "typed.mp4", "typed.mp4", QByteArray("\0\0\0", 3)},  // then the box size, "ftyp"
                          {0, "typed.png", "typed.png", QByteArray("\x89PNG", 4)},
                          {1, "sheet", "sheet.png", QByteArray("\x89PNG", 4)},
                          {1, "sheet.bmp", "sheet.bmp", QByteArray("BM")},
                          {0, "other.apng", "other.apng", QByteArray("\x89PNG", 4)}};
    for (const Save& c : saves) {
        SCOPED_TRACE(c.typed);
        exported = false;
        WhenDialogShows(QStringLiteral("SavePictureDialog1"), [&c](QWidget* d) {
            auto* dialog = static_cast<QFileDialog*>(d);
            dialog->selectNameFilter(dialog->nameFilters().at(c.filter));
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QString::fromLatin1(c.typed));
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(seq->btnSave, Qt::LeftButton);
        if (seq->Saver()->Exporting()) {
            ASSERT_TRUE(WaitUntil([&] { return exported; }, 30000));
        }
        EXPECT_TRUE(Head(QString::fromLatin1(c.written)).startsWith(c.head));
    }
    EXPECT_TRUE(Head(QStringLiteral("typed.mp4")).mid(4, 4) == "ftyp");

    // Playback: a PNG sheet under another name, read as PNG by the filter;
    // under the bitmap filter the same file is refused as a bitmap.
    QFile::copy(QStringLiteral("sheet.png"), QStringLiteral("sheet.dat"));
    for (const int filter : {1, 0}) {
        SCOPED_TRACE(filter);
        errors.clear();
        frmLoadSequence->Image1->SetImage(QImage(), TMemoryReservation());
        WhenDialogShows(QStringLiteral("OpenPictureDialog1"), [filter](QWidget* d) {
            auto* dialog = static_cast<QFileDialog*>(d);
            dialog->selectNameFilter(dialog->nameFilters().at(filter));
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("sheet.dat"));
            static_cast<QDialog*>(dialog)->accept();
            QTimer::singleShot(0, frmLoadSequence, &QDialog::accept);
        });
        QTimer::singleShot(0, frmLoadSequence->btnLoad, &QPushButton::click);
        frmLoadSequence->exec();
        if (filter == 1) {
            EXPECT_EQ(frmLoadSequence->Image1->Image().width(), 3 * 40);
            EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        } else {
            EXPECT_TRUE(frmLoadSequence->Image1->Image().isNull());
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QStringLiteral("BMP 形式ではありません"))) << errors[0].toStdString();
        }
    }

    // Ctrl+O offers PNG only: any name opens as a view PNG.
    const int before = int(ChildForms().size());
    WhenDialogShows(QStringLiteral("OpenViewDialog"), [](QWidget* d) {
        Child<QLineEdit>(d, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("view.dat"));
        static_cast<QDialog*>(d)->accept();
    });
    frmMain->OpenViewClick();
    EXPECT_EQ(int(ChildForms().size()), before + 1);
    EXPECT_TRUE(errors.size() <= 1) << errors.join(' ').toStdString();
}

// The program asks once before unsaved images and sheets go with it, and
// lists them; キャンセル keeps everything, 終了 ends it all. Saved work is
// not listed.
TEST_F(SavingTest, ClosingTheProgramAsksBeforeUnsavedWorkIsLost)
{
    TfrmManderu* saved = ComputedWindow(40);
    saved->SaveImage(QStringLiteral("kept.bmp"));
    TfrmManderu* unsaved = ComputedWindow(40);
    TfrmSequenceProgress* seq = SequenceOf(unsaved, 4);
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    // Taken now: the windows are gone once 終了 has been answered.
    const QString listed = unsaved->FBaseName + QStringLiteral("\n") + seq->FBaseName;
    TLateAnswers& boxes = AnswerBoxesLate(400);
    for (const QString& answer : {QStringLiteral("キャンセル"), QStringLiteral("終了")}) {
        SCOPED_TRACE(answer.toStdString());
        boxes.Choice = {answer};
        boxes.Shown.clear();
        const bool closed = CloseFrame();
        ASSERT_EQ(boxes.Shown.size(), 1);
        // In the order they were opened.
        EXPECT_EQ(boxes.Shown[0].toStdString(),
                  (QStringLiteral("終了|次の画像とシートはまだ保存されていません。終了すると失われます。\n\n") + listed)
                      .toStdString());
        if (answer == QStringLiteral("キャンセル")) {
            EXPECT_FALSE(closed);
            EXPECT_TRUE(frmMain->isVisible());
            EXPECT_EQ(ChildForms().size(), 3);
        } else {
            EXPECT_TRUE(closed);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(ChildForms().isEmpty());
        }
    }
}

// A sequence window asks before its sheet goes: complete and unsaved, or
// still running. A saved sheet's window closes without a question.
TEST_F(SavingTest, ClosingASequenceWindowAsksBeforeItsSheetIsLost)
{
    TfrmManderu* src = ComputedWindow(120);
    TLateAnswers& boxes = AnswerBoxesLate(400);
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "complete");
        QPointer<TfrmSequenceProgress> seq = SequenceOf(src, running ? 60 : 3);
        if (!running) {
            ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
        }
        const QString expected =
            running
                ? seq->FBaseName + QStringLiteral(" は連続拡大の途中です。閉じると計算を止め、シートは失われます。")
                : seq->FBaseName + QStringLiteral(" のシートはまだ保存されていません。閉じるとシートは失われます。");
        for (const QString& answer : {QStringLiteral("キャンセル"), QStringLiteral("閉じる")}) {
            boxes.Choice = {answer};
            boxes.Shown.clear();
            EXPECT_FALSE(seq->Close());
            ASSERT_TRUE(WaitUntil([&] { return boxes.Shown.size() == 1 && !MessageBoxesPending(); }, 20000));
            EXPECT_EQ(boxes.Shown[0], QStringLiteral("連続拡大|") + expected);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(seq.isNull(), answer == QStringLiteral("閉じる"));
        }
        ASSERT_TRUE(WaitUntil([src] { return !src->FeedsSequence() && !src->Busy(); }, 20000));
    }
    TfrmSequenceProgress* seq = SequenceOf(src, 3);
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    seq->SaveSheet(QStringLiteral("done.bmp"));
    boxes.Shown.clear();
    EXPECT_TRUE(seq->Close());
    EXPECT_TRUE(boxes.Shown.isEmpty());
}
