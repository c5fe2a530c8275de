/*
 * Encodes the frames of a sheet as a video on a worker thread while a dialog shows how far it is.
 * Start makes the thread and the export object that watches it; the encoder then pulls frames and
 * reports progress through two callbacks. While the thread runs, the two sides talk only through
 * FDone and FCancel; its result and message are read after it has been joined. The export object
 * then signals the outcome and deletes itself.
 */
#include "sequence/SheetVideo.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "common/Errors.h"

const QString kMp4Filter = QStringLiteral("MP4 動画 (*.mp4)");
const QString kWebMFilter = QStringLiteral("WebM 動画 (*.webm)");
const QString kApngFilter = QStringLiteral("アニメーション PNG (*.apng)");

// The whole filter string must match; for any other string `format` keeps its value.
bool VideoFormatOfFilter(const QString& filter, TVideoFormat& format)
{
    if (filter == kMp4Filter) format = TVideoFormat::Mp4;
    else if (filter == kWebMFilter) format = TVideoFormat::WebM;
    else if (filter == kApngFilter) format = TVideoFormat::Apng;
    else return false;
    return true;
}

TVideoThread::TVideoThread(TSheetFrames frames, TVideoFormat format, QString fileName)
    : FFrames(std::move(frames)), FFormat(format), FFileName(std::move(fileName))
{
}

void TVideoThread::Execute()
{
    TVideoJob job;
    job.Format = FFormat;
    job.Width = FFrames.FrameWidth;
    job.Height = FFrames.FrameHeight;
    job.FrameCount = FFrames.Count;
    job.FramesPerSecond = 10;  // the animation's 100 ms
    const QImage& sheet = FFrames.Sheet;
    // Nothing is copied: the frame is a pointer into the sheet plus the sheet's row length in
    // pixels, which needs 32-bit pixels. With 7 columns of 200 x 200 frames, k = 9 gives x = 400
    // and y = 200.
    job.Frame = [this, &sheet](int k) {
        const int x = (k % FFrames.Columns) * FFrames.FrameWidth;
        const int y = (k / FFrames.Columns) * FFrames.FrameHeight;
        const auto* row = reinterpret_cast<const uint32_t*>(sheet.constScanLine(y));
        return TVideoFrame{row + x, size_t(sheet.bytesPerLine() / 4)};
    };
    job.Progress = [this](int done) {
        FDone.store(done, std::memory_order_relaxed);
        return !FCancel.load(std::memory_order_relaxed);
    };
    // No exception leaves the thread: the message goes to the main thread.
    try {
        FFinished = EncodeVideo(job, FFileName.toStdString());
    } catch (const EVideoError& e) {
        // The two kinds of exception are decoded differently, so their handlers stay apart.
        FError = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        FError = QString::fromLocal8Bit(e.what());
    }
}

TVideoExport* TVideoExport::Start(QWidget* parent, TSheetFrames frames, TVideoFormat format, const QString& fileName)
{
    const int count = frames.Count;
    auto* thread = new TVideoThread(std::move(frames), format, fileName);
    auto* run = new TVideoExport(parent, thread, count);
    if (!thread->Resume()) {
        // A thread that never started sends no Ended, so it is deleted by hand. FThread is cleared
        // so that neither the timer nor the destructor's Cancel touches it.
        delete thread;
        run->FThread = nullptr;
        run->deleteLater();
        throw EFractalError(QStringLiteral("システムが新しいスレッドを開始できないため、動画を書き出せません"));
    }
    return run;
}

TVideoExport::TVideoExport(QWidget* parent, TVideoThread* thread, int count) : QObject(parent), FThread(thread)
{
    FProgress =
        new QProgressDialog(QStringLiteral("動画を書き出しています…"), QStringLiteral("ｷｬﾝｾﾙ"), 0, count, parent);
    FProgress->setObjectName(QStringLiteral("VideoProgress"));
    FProgress->setWindowTitle(QStringLiteral("動画の書き出し"));
    FProgress->setWindowModality(Qt::WindowModal);
    FProgress->setMinimumDuration(0);
    // Without these two, reaching the maximum would reset and hide the dialog by itself while the
    // encoder may still be finishing.
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FProgress->setValue(0);
    connect(FProgress, &QProgressDialog::canceled, this, &TVideoExport::Cancel);
    FPoll = new QTimer(this);
    FPoll->setInterval(50);
    connect(FPoll, &QTimer::timeout, this, [this] {
        if (FProgress && FThread) FProgress->setValue(FThread->FDone.load(std::memory_order_relaxed));
    });
    FPoll->start();
    // The thread ends on its own even when this object is gone.
    connect(thread, &TWorkerThread::Ended, thread, &QObject::deleteLater);
    connect(thread, &TWorkerThread::Ended, this, [this] { Ended(); });
}

TVideoExport::~TVideoExport()
{
    // Only sets a flag and does not wait for the thread.
    Cancel();
    delete FProgress;
}

void TVideoExport::Cancel()
{
    if (FThread) FThread->FCancel.store(true, std::memory_order_relaxed);
}

void TVideoExport::Ended()
{
    FThread->Joined();
    // Copied out before FThread is dropped, as the thread object is deleted through its own Ended
    // connection.
    const bool written = FThread->FFinished;
    const QString error = FThread->FError;
    FThread = nullptr;
    FPoll->stop();
    if (!error.isEmpty()) ShowError(QStringLiteral("動画を保存できませんでした: %1").arg(error));
    emit ended(written);
    deleteLater();
}
