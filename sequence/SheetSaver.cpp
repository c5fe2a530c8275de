#include "sequence/SheetSaver.h"

#include <QTimer>

#include "base/ImageFile.h"
#include "sequence/SheetInfo.h"
#include "widgets/Errors.h"
#include "widgets/OutermostLoop.h"
#include "widgets/ProgressBox.h"
#include "base/Translation.h"

const QList<TFileType>& SheetFileTypes()
{
    static const QList<TFileType> types{
        BitmapFileType(int(TSheetFormat::Bmp)),
        PngFileType(int(TSheetFormat::Png)),
        {Tr("SheetSaver", "MP4 動画 (*.mp4)"), QStringLiteral("mp4"), int(TSheetFormat::Mp4)},
        {Tr("SheetSaver", "WebM 動画 (*.webm)"), QStringLiteral("webm"), int(TSheetFormat::WebM)},
        {Tr("SheetSaver", "アニメーション PNG (*.apng)"), QStringLiteral("apng"), int(TSheetFormat::Apng)}};
    return types;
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
        FError = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        FError = QString::fromLocal8Bit(e.what());
    }
}

TSheetSaver::TSheetSaver(QWidget* window) : QObject(window), FWindow(window)
{
    // The bar follows the thread's count; setting it runs no event loop.
    FPoll = new QTimer(this);
    FPoll->setInterval(50);
    connect(FPoll, &QTimer::timeout, this, [this] {
        if (FProgress && FThread) FProgress->SetValue(FThread->FDone.load(std::memory_order_relaxed));
    });
}

TSheetSaver::~TSheetSaver()
{
    // The window refuses to go while an export runs; should it go anyway,
    // the thread is told to stop and ends on its own, removing its file.
    CancelExport();
    delete FProgress;
}

void TSheetSaver::Save(const TSheetFrames& frames, const QString& fileName, TSheetFormat format)
{
    if (Exporting()) throw EFractalError(Tr("SheetSaver", "動画の書き出し中は保存できません"));
    switch (format) {
    case TSheetFormat::Bmp: SaveBitmap(frames.Sheet, fileName); break;
    case TSheetFormat::Png: {
        // A PNG sheet says its frame size and count, for playback.
        const TSheetInfo info{frames.FrameWidth, frames.FrameHeight, frames.Count};
        SavePng(frames.Sheet, fileName,
                {{QString::fromLatin1(kSheetInfoKey), QString::fromStdString(WriteSheetInfo(info))}});
        break;
    }
    case TSheetFormat::Mp4: StartExport(frames, fileName, TVideoFormat::Mp4); return;
    case TSheetFormat::WebM: StartExport(frames, fileName, TVideoFormat::WebM); return;
    case TSheetFormat::Apng: StartExport(frames, fileName, TVideoFormat::Apng); return;
    }
    emit saved(fileName);
}

void TSheetSaver::StartExport(const TSheetFrames& frames, const QString& fileName, TVideoFormat format)
{
    // The encoder's own buffers count like every other large buffer.
    const uint64_t need = EncoderMemory(format, frames.FrameWidth, frames.FrameHeight);
    std::optional<TMemoryReservation> memory = TMemoryReservation::Take(need);
    if (!memory)
        throw EFractalError(Tr("SheetSaver", "メモリが足りません。動画の書き出しには %1 MB 要ります").arg(need >> 20));
    auto* thread = new TVideoThread(frames, format, fileName);
    // The thread ends on its own even when this object is gone.
    connect(thread, &TWorkerThread::Ended, thread, &QObject::deleteLater);
    connect(thread, &TWorkerThread::Ended, this, &TSheetSaver::ExportEnded);
    if (!thread->Resume()) {
        delete thread;
        throw EFractalError(Tr("SheetSaver", "システムが新しいスレッドを開始できないため、動画を書き出せません"));
    }
    FThread = thread;
    FExportName = fileName;
    FEncoderMemory = std::move(*memory);
    FProgress = new TProgressBox(FWindow, QStringLiteral("VideoProgress"), Tr("SheetSaver", "動画の書き出し"),
                                 Tr("SheetSaver", "動画を書き出しています…"), VideoSteps(frames.Count));
    connect(FProgress, &TProgressBox::canceled, this, &TSheetSaver::CancelExport);
    FProgress->show();
    FPoll->start();
}

void TSheetSaver::CancelExport()
{
    if (FThread) FThread->FCancel.store(true, std::memory_order_relaxed);
}

void TSheetSaver::ExportEnded()
{
    FThread->Joined();
    const bool written = FThread->FFinished;
    const QString error = FThread->FError;
    FThread = nullptr;
    FPoll->stop();
    FEncoderMemory.Release();
    // Hidden now, deleted once no loop of any box runs inside its code.
    if (FProgress) {
        FProgress->hide();
        DeleteInOutermostLoop(FProgress);
        FProgress = nullptr;
    }
    if (!error.isEmpty()) ShowError(Tr("SheetSaver", "動画を保存できませんでした: %1").arg(error));
    if (written) emit saved(FExportName);
    emit exportEnded(written);
}
