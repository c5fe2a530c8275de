// ズーム動画… from a window's context menu: the dialog and the file dialog
// (answered from timers), the frames computed on their own thread equal to
// the renderer's zoom of the same view, a cancel that leaves nothing, and a
// close of the window or the program that asks first.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "app/Main.h"
#include "base/Memory.h"
#include "fractal/Manderu.h"
#include "fractal/WindowView.h"
#include "deep/OrbitCache.h"
#include "image/DeepJobBudget.h"
#include "image/ImageSaving.h"
#include "image/TypedView.h"
#include "render/FrameFolder.h"
#include "sequence/ZoomVideo.h"
#include "sequence/ZoomVideoDialog.h"
#include "tests/RenderChild.h"
#include "tests/TestSupport.h"
#include "tests/VideoDecode.h"
#include "widgets/ProgressBox.h"

using ZoomVideoTest = AppTest;

namespace {
// A computed window of the seahorse valley, zoomed in: a zoom has somewhere to go.
TfrmManderu* SeahorseWindow(int side, long double width)
{
    auto* w = new TfrmManderu(nullptr);
    const TView v = CentredView(MakeComplex(-0.7453L, 0.1127L), width);
    w->SetBottomLeft(v.BottomLeft);
    w->SetBottomRight(v.BottomRight);
    w->SetTopLeft(v.TopLeft);
    return Computed(w, side, 2);
}

QMenu* ContextMenu(TfrmManderu* w)
{
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->PaintBox1->mapToGlobal(at));
    QApplication::sendEvent(w->PaintBox1, &event);
    return w->PaintBox1->findChild<QMenu*>(QStringLiteral("mnuImage"));
}

// Answers the settings and the file dialog as a user would, then picks
// ズーム動画… from the menu.
void StartZoomVideo(TfrmManderu* w, double seconds, int fps, int size, const QString& filter, const QString& name,
                    int samples = 1)
{
    WhenDialogShows(QStringLiteral("frmZoomVideoDialog"), [=](QWidget* d) {
        auto* dialog = static_cast<TfrmZoomVideoDialog*>(d);
        dialog->edtSamples->setValue(samples);
        dialog->rbSeconds->setChecked(true);
        dialog->edtSeconds->setValue(seconds);
        dialog->edtHold->setValue(0.0);
        dialog->edtFps->setValue(fps);
        dialog->cmbSize->setCurrentIndex(size);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    WhenDialogShows(QStringLiteral("SaveZoomVideoDialog"), [=](QWidget* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        dialog->selectNameFilter(filter);
        Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(dialog)->accept();
    });
    QMenu* menu = ContextMenu(w);
    ASSERT_NE(menu, nullptr);
    auto* action = menu->findChild<QAction*>(QStringLiteral("actZoomVideo"));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    menu->close();
    action->trigger();
}

QStringList VideoFiles()
{
    return QDir().entryList({QStringLiteral("*.mp4*"), QStringLiteral("*.apng*")}, QDir::Files);
}
}  // namespace

// Four frames of the window's own size into an animated PNG: frame k is the
// renderer's frame k of the zoom to the view the window saves.
TEST_F(ZoomVideoTest, TheContextMenuMakesTheRenderersZoom)
{
    TfrmManderu* w = SeahorseWindow(40, 0.004L);
    QMenu* menu = ContextMenu(w);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("actRaiseLimit")), nullptr);  // an 80-bit window
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("actZoomVideo"))->text(), QStringLiteral("ズーム動画…"));
    menu->close();

    QStringList filters;
    WhenDialogShows(QStringLiteral("SaveZoomVideoDialog"), [&filters](QWidget* d) {
        filters = static_cast<QFileDialog*>(d)->nameFilters();
        static_cast<QDialog*>(d)->reject();
    });
    WhenDialogShows(QStringLiteral("frmZoomVideoDialog"), [](QWidget* d) {
        auto* dialog = static_cast<TfrmZoomVideoDialog*>(d);
        // The renderer's defaults: 3 doublings a second (2.7 to 0.004 is
        // 9.4), eased, 2 seconds held.
        EXPECT_TRUE(dialog->rbSpeed->isChecked());
        EXPECT_EQ(dialog->edtSpeed->value(), 3.0);
        EXPECT_EQ(dialog->cmbEase->currentIndex(), int(TZoomEase::Both));
        EXPECT_EQ(dialog->edtHold->value(), 2.0);
        EXPECT_EQ(dialog->edtSeconds->value(), 20.0);
        EXPECT_EQ(dialog->edtFps->value(), 30);
        EXPECT_EQ(dialog->cmbSize->itemText(0), QStringLiteral("640 × 360"));
        EXPECT_EQ(dialog->cmbSize->itemText(3), QStringLiteral("40 × 40（ウインドウと同じ）"));
        EXPECT_EQ(dialog->lblFrames->text(), QStringLiteral("154 コマ（動く 94、止める 60）、5.1 秒"));
        dialog->edtSeconds->setValue(2.0);  // picks the length
        EXPECT_TRUE(dialog->rbSeconds->isChecked());
        EXPECT_EQ(dialog->lblFrames->text(), QStringLiteral("120 コマ（動く 60、止める 60）、4.0 秒"));
        dialog->edtHold->setValue(0.0);
        EXPECT_EQ(dialog->lblFrames->text(), QStringLiteral("60 コマ、2.0 秒"));
        EXPECT_EQ(dialog->lblSamples->text(), QStringLiteral("1 画素のサンプル"));
        EXPECT_EQ(dialog->edtSamples->value(), 2);  // the window's 1 shimmers in a film
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    ContextMenu(w)->findChild<QAction*>(QStringLiteral("actZoomVideo"))->trigger();
    EXPECT_EQ(filters, (QStringList{QStringLiteral("MP4 動画 (*.mp4)"), QStringLiteral("WebM 動画 (*.webm)"),
                                    QStringLiteral("アニメーション PNG (*.apng)")}));
    EXPECT_FALSE(w->TaskRunning());  // the file dialog cancelled: nothing started

    StartZoomVideo(w, 0.4, 10, 3, QStringLiteral("アニメーション PNG (*.apng)"), QStringLiteral("zoom"));
    ASSERT_TRUE(w->TaskRunning());
    auto* progress = w->findChild<TProgressBox*>(QStringLiteral("ZoomVideoProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->LabelText().startsWith(QStringLiteral("コマ "))) << progress->LabelText().toStdString();
    EXPECT_TRUE(w->UnsavedWork().endsWith(QStringLiteral("（ズーム動画を書き出し中）")));
    ASSERT_TRUE(WaitUntil([w] { return !w->TaskRunning(); }, 60000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(VideoFiles(), QStringList{QStringLiteral("zoom.apng")});
    // The end is said in the window and in a box from the outermost loop.
    ASSERT_TRUE(WaitUntil([this] { return !notices.isEmpty(); }, 10000));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("ズーム動画|ズーム動画 zoom.apng ができました: 4 コマ、0:0")))
        << notices[0].toStdString();
    EXPECT_EQ(QStringLiteral("ズーム動画|") + w->StatusBar1->PanelText(1), notices[0]);

    w->SaveImage(QStringLiteral("window.png"), true);
    const TRun r = Render({"zoom", "window.png", "--frames", "4", "--samples", "1", "-o", "frames"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TDecoded video = Decode("zoom.apng");
    ASSERT_EQ(int(video.Frames.size()), 4);
    EXPECT_EQ(video.Rate.num, 10);
    for (int k = 0; k < 4; ++k) {
        const QImage decoded(video.Frames[size_t(k)].data(), 40, 40, 40 * 3, QImage::Format_RGB888);
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
                  Rgb32(QDir(QStringLiteral("frames")).filePath(FrameFileName(k))))
            << k;
    }
}

// A deep Julia window's video of 2 x 2 samples a pixel: from its home
// width to its view, frame for frame the renderer's zoom of the view it
// saves, constant included.
TEST_F(ZoomVideoTest, ADeepJuliaWindowsVideoIsTheRenderersZoom)
{
    TSavedView v;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Julia, "1.2763376235931174128808236587474213392346",
                          "-0.4797279843093951135928971542032256910485",
                          MakeComplex(1.2763376235931174L, -0.4797279843L), 1e-25L, 40, v, error))
        << error;
    v.Threads = 2;
    v.JuliaC = MakeComplex(-0.12256116687665361L, 0.74486176661974424L);
    TfrmManderu* w = OpenSavedView(v);
    ASSERT_TRUE(WaitIdle(w));
    ASSERT_TRUE(w->Deep());
    StartZoomVideo(w, 0.6, 10, 3, QStringLiteral("アニメーション PNG (*.apng)"), QStringLiteral("julia"), 2);
    ASSERT_TRUE(WaitUntil([w] { return !w->TaskRunning(); }, 60000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    w->SaveImage(QStringLiteral("julia.png"), true);
    const TRun r = Render({"zoom", "julia.png", "--frames", "6", "--samples", "2", "-o", "juliaframes"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TDecoded video = Decode("julia.apng");
    ASSERT_EQ(int(video.Frames.size()), 6);
    for (int k = 0; k < 6; ++k) {
        const QImage decoded(video.Frames[size_t(k)].data(), 40, 40, 40 * 3, QImage::Format_RGB888);
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
                  Rgb32(QDir(QStringLiteral("juliaframes")).filePath(FrameFileName(k))))
            << k;
    }
    EXPECT_TRUE(ReadSavedView(QDir(QStringLiteral("juliaframes")).filePath(FrameFileName(5))).Deep);
    EXPECT_EQ(ReadSavedView(QDir(QStringLiteral("juliaframes")).filePath(FrameFileName(5))).Samples, 2);
}

// The window closes while the settings dialog is open, and the dialog is
// answered late: nothing starts, no file dialog shows, nothing is left.
TEST_F(ZoomVideoTest, AWindowClosedUnderTheDialogStartsNothing)
{
    TfrmManderu* w = SeahorseWindow(40, 0.004L);
    w->SaveImage(QStringLiteral("source.bmp"));  // nothing to lose
    QPointer<TfrmManderu> alive(w);
    // A file dialog would be a fault: seen, refused, and gone with the test.
    bool fileDialog = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&fileDialog] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QStringLiteral("SaveZoomVideoDialog")) {
            fileDialog = true;
            static_cast<QDialog*>(modal)->reject();
        }
    });
    watch.start();
    WhenDialogShows(QStringLiteral("frmZoomVideoDialog"), [alive](QWidget* d) {
        QPointer<QDialog> dialog(static_cast<QDialog*>(d));
        if (alive) alive->Close();
        QTimer::singleShot(300, [dialog] {
            if (dialog) dialog->accept();
        });
    });
    ContextMenu(w)->findChild<QAction*>(QStringLiteral("actZoomVideo"))->trigger();
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 5000));
    EXPECT_FALSE(fileDialog);
    EXPECT_TRUE(VideoFiles().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

// A zoom video the memory cannot hold beside what is held now: refused with
// the reason, nothing started, no file.
TEST_F(ZoomVideoTest, AZoomVideoTheMemoryCannotHoldIsRefused)
{
    TfrmManderu* w = SeahorseWindow(40, 0.004L);
    SetImageMemoryBudget(MemoryInUse() + EncoderMemory(TVideoFormat::Mp4, 640, 360) - 1);
    StartZoomVideo(w, 1, 10, 0, QStringLiteral("MP4 動画 (*.mp4)"), QStringLiteral("big"));
    SetImageMemoryBudget(0);
    EXPECT_FALSE(w->TaskRunning());
    EXPECT_EQ(
        errors,
        QStringList{
            QStringLiteral("メモリが足りません。ズーム動画には %1 MB 要ります")
                .arg((EncoderMemory(TVideoFormat::Mp4, 640, 360) + FrameBytes(640, 360, 0, false, false)) >> 20)});
    EXPECT_EQ(w->findChild<TProgressBox*>(QStringLiteral("ZoomVideoProgress")), nullptr);
    EXPECT_TRUE(VideoFiles().isEmpty());
}

// A deep window's video whose deepest frame (its job, pending pixels and
// pictures) cannot be held beside the shared orbit and the encoder:
// refused before the first frame, nothing started, no file.
TEST_F(ZoomVideoTest, AZoomWhoseDeepestFrameCannotBeHeldIsRefusedFirst)
{
    TSavedView v;
    std::string error;
    ASSERT_TRUE(TypedView(TViewKind::Manderu, "-0.743643887037158704752191506114774",
                          "0.131825904205311970493132056385139", MakeComplex(-0.7436438870371587L, 0.1318259042053120L),
                          1e-30L, 40, v, error))
        << error;
    v.Threads = 2;
    TfrmManderu* w = OpenSavedView(v);
    ASSERT_TRUE(WaitIdle(w));
    ASSERT_TRUE(w->Deep());
    const int32_t limit = w->FMaxIter;
    const uint64_t held = EncoderMemory(TVideoFormat::Apng, 40, 40) + SharedOrbitBytes(limit, false);
    const uint64_t frame = FrameBytes(40, 40, limit, false, w->Image().Coloring().Smooth);
    SetImageMemoryBudget(MemoryInUse() + held + frame - 1);
    StartZoomVideo(w, 0.6, 10, 3, QStringLiteral("アニメーション PNG (*.apng)"), QStringLiteral("deep"));
    SetImageMemoryBudget(0);
    EXPECT_FALSE(w->TaskRunning());
    EXPECT_EQ(
        errors,
        QStringList{QStringLiteral("メモリが足りません。ズーム動画には %1 MB 要ります").arg((held + frame) >> 20)});
    EXPECT_TRUE(VideoFiles().isEmpty());
}

// The progress box's cancel: the thread stops within its frame and leaves
// neither the video nor its temporary file.
TEST_F(ZoomVideoTest, ACancelLeavesNothing)
{
    TfrmManderu* w = SeahorseWindow(60, 1e-9L);
    StartZoomVideo(w, 20, 30, 1, QStringLiteral("MP4 動画 (*.mp4)"), QStringLiteral("long"));
    ASSERT_TRUE(w->TaskRunning());
    auto* progress = w->findChild<TProgressBox*>(QStringLiteral("ZoomVideoProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Maximum(), 600 * 100);
    ASSERT_TRUE(WaitUntil([progress] { return progress->Value() >= 100; }, 60000));  // a frame is done
    QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([w] { return !w->TaskRunning(); }, 60000));
    EXPECT_TRUE(VideoFiles().isEmpty()) << VideoFiles().join(' ').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(' ').toStdString();
    EXPECT_EQ(w->StatusBar1->PanelText(1), QStringLiteral("ズーム動画を取りやめました"));
    EXPECT_TRUE(w->UnsavedWork().isEmpty() || !w->UnsavedWork().contains(QStringLiteral("ズーム動画")));
}

// Closing the window during a zoom video asks (answered late): キャンセル
// keeps both, 閉じる cancels the video and the window goes once it has
// stopped. Closing the program lists it among the unsaved work.
TEST_F(ZoomVideoTest, ClosingDuringAZoomVideoAsksFirst)
{
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "program" : "window");
        TfrmManderu* w = SeahorseWindow(60, 1e-9L);
        w->SaveImage(QStringLiteral("source.bmp"));  // nothing else to lose
        QPointer<TfrmManderu> alive(w);
        StartZoomVideo(w, 20, 30, 1, QStringLiteral("MP4 動画 (*.mp4)"), QStringLiteral("long"));
        ASSERT_TRUE(w->TaskRunning());
        TLateAnswers& answers = AnswerBoxesLate(200);
        answers.Choice = QStringList{QStringLiteral("キャンセル")};
        if (program) {
            EXPECT_FALSE(frmMain->close());
        } else {
            EXPECT_FALSE(w->Close());
        }
        ASSERT_TRUE(WaitUntil([&] { return answers.Shown.size() == 1; }, 10000));
        const QString expected =
            program ? QStringLiteral("終了|次の画像とシートはまだ保存されていません。終了すると失われます。")
                    : QStringLiteral("ズーム動画|%1 はズーム動画を書き出しています。閉じると書き出しを取り消します。")
                          .arg(w->BaseName());
        EXPECT_TRUE(answers.Shown[0].startsWith(expected)) << answers.Shown[0].toStdString();
        if (program) EXPECT_TRUE(answers.Shown[0].contains(QStringLiteral("（ズーム動画を書き出し中）")));
        QTest::qWait(300);
        ASSERT_TRUE(alive);
        EXPECT_TRUE(w->TaskRunning());

        answers.Choice = program ? QStringList{QStringLiteral("終了")} : QStringList{QStringLiteral("閉じる")};
        if (program) {
            EXPECT_FALSE(frmMain->close());
        } else {
            EXPECT_FALSE(w->Close());
        }
        ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }, 60000));
        EXPECT_TRUE(VideoFiles().isEmpty()) << VideoFiles().join(' ').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        CloseAllChildren();
        QFile::remove(QStringLiteral("source.bmp"));
    }
}
