/*
 * Makes a zoom video from a window's view while the window stays usable. The starter's callback
 * runs two dialogs, turns the answers into a TZoom and attaches a TZoomVideoExport to the window.
 * That object claims memory and starts a TZoomVideoThread, whose encoder asks for one frame at a
 * time. The two sides meet in three atomics: frame count and percent flow out to a polling timer,
 * the cancel flag flows in. The thread's result and error are plain fields, so they are read only
 * after Ended has joined it.
 */
#include "sequence/ZoomVideo.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "base/Error.h"
#include "deep/OrbitCache.h"
#include "fractal/Manderu.h"
#include "fractal/WindowView.h"
#include "image/ComputeHere.h"
#include "image/DeepJobBudget.h"
#include "image/KindThreads.h"
#include "image/ViewSize.h"
#include "image/ZoomColours.h"
#include "sequence/ZoomVideoDialog.h"
#include "widgets/Errors.h"
#include "widgets/FileDialog.h"
#include "widgets/OutermostLoop.h"
#include "widgets/ProgressBox.h"
#include "base/Translation.h"

namespace {
// Thrown out of the encoder's frame callback when the export is cancelled.
struct TCancelled {};

// Minutes are not folded into hours: 125 seconds give 2:05 and 3725 seconds give 62:05.
QString Clock(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

const QList<TFileType>& ZoomVideoFileTypes()
{
    // Built on the first call, so the labels are translated then and kept. Each Id is cast back to
    // TVideoFormat once a file is chosen.
    static const QList<TFileType> types{
        {Tr("ZoomVideo", "MP4 動画 (*.mp4)"), QStringLiteral("mp4"), int(TVideoFormat::Mp4)},
        {Tr("ZoomVideo", "WebM 動画 (*.webm)"), QStringLiteral("webm"), int(TVideoFormat::WebM)},
        {Tr("ZoomVideo", "アニメーション PNG (*.apng)"), QStringLiteral("apng"), int(TVideoFormat::Apng)}};
    return types;
}

TZoomVideoThread::TZoomVideoThread(TZoom zoom, TVideoFormat format, QString fileName, int fps, int threads)
    : FZoom(std::move(zoom)), FFormat(format), FFileName(std::move(fileName)), FFps(fps), FThreads(threads)
{
}

// Runs on the worker thread and touches no widget. It ends in one of three states that Ended tells
// apart: FError set, FFinished true, or neither, which means cancelled.
void TZoomVideoThread::Execute()
{
    // One orbit for every deep frame; the frames' images live on this
    // thread, their band threads report to its event loop.
    const int32_t deepest = ZoomDeepestLimit(FZoom);
    // Null when no frame is deep; otherwise every deep frame's image is given this same cache.
    const auto orbits = deepest ? std::make_shared<TOrbitCache>(int64_t(deepest) + 1) : nullptr;
    QImage current;
    TMemoryReservation currentMemory;
    TVideoJob job;
    job.Format = FFormat;
    job.Width = FZoom.Target.Width;
    job.Height = FZoom.Target.Height;
    job.FrameCount = FZoom.Frames;
    job.FramesPerSecond = FFps;
    const int moving = ZoomMovingFrames(FZoom);
    TComputeHooks hooks;
    // Relaxed order is enough for these atomics: each is a lone number or flag, and no other data
    // is published through it.
    hooks.KeepGoing = [this] { return !FCancel.load(std::memory_order_relaxed); };
    hooks.Bands = [this](int percent) { FFramePercent.store(percent, std::memory_order_relaxed); };
    // Computes frame k from nothing and returns its image. A view that cannot be made throws
    // EVideoError; a computation stopped by the cancel flag throws TCancelled, which unwinds
    // through the encoder.
    auto frameImage = [&](int k) {
        TSavedView view;
        std::string error;
        if (!ZoomFrameView(FZoom, k, view, error)) throw EVideoError(error);
        std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(view);
        if (view.Deep) image->SetOrbitCache(orbits);
        FFramePercent.store(0, std::memory_order_relaxed);
        if (!ComputeHere(*image, FThreads, hooks)) throw TCancelled{};
        return image;
    };
    // Colours chosen by the target's image: it is computed first, and
    // kept as the last frame.
    std::unique_ptr<TFractalImage> last;
    if (FZoom.ColoursFromTarget) {
        try {
            last = frameImage(FZoom.Frames - 1);
        } catch (const TCancelled&) {
            // FFinished is still false and FError empty, so this counts as cancelled; the encoder
            // has not been started.
            return;
        }
        TakeZoomColours(FZoom, *last);
        // The kept image was computed before the colours were settled, so it must be given the
        // target's colouring now.
        last->SetColoring(FZoom.Target.Coloring);
    }
    // With 60 moving frames of 90, k = 0 to 59 each get a new picture and k = 60 to 89 hand out
    // the picture of frame 59 again. A target computed beforehand is used up at k = 59.
    job.Frame = [&](int k) {
        // The held frames are the target's, which is computed once.
        if (k <= moving - 1 || current.isNull()) {
            // The old picture and its reservation go before the next frame is computed, so the two
            // never take up memory together.
            current = QImage();
            currentMemory.Release();
            const std::unique_ptr<TFractalImage> image = last && k >= moving - 1 ? std::move(last) : frameImage(k);
            current = image->Picture(&currentMemory);
            // The encoder is handed 32-bit pixels, so any other format is converted first.
            if (current.format() != QImage::Format_RGB32) current = current.convertToFormat(QImage::Format_RGB32);
        }
        FFramesDone.store(k + 1, std::memory_order_relaxed);
        // The stride is counted in pixels, hence the division by 4. The pointer is into current,
        // which must stay unchanged until the next frame is asked for.
        return TVideoFrame{reinterpret_cast<const uint32_t*>(current.constBits()), size_t(current.bytesPerLine() / 4)};
    };
    // Held frames compute nothing, so KeepGoing is not asked there and the cancel flag is seen
    // only here.
    job.Progress = [this](int) { return !FCancel.load(std::memory_order_relaxed); };
    // No exception leaves the thread: the message goes to the main thread.
    try {
        FFinished = EncodeVideo(job, QFile::encodeName(FFileName).toStdString());
    } catch (const TCancelled&) {
        FFinished = false;
    } catch (const EVideoError& e) {
        FError = QString::fromUtf8(e.what());
    } catch (const EFractalError& e) {
        FError = e.Message();
    } catch (const std::bad_alloc&) {
        FError = Tr("ZoomVideo", "メモリが足りません");
    }
}

// Does everything that can fail before any member or widget is set up: the memory first, then the
// thread. A throw therefore leaves no progress box behind.
TZoomVideoExport::TZoomVideoExport(QWidget* window, const TZoom& zoom, const QString& fileName, TVideoFormat format,
                                   int fps, int threads)
    : TWindowTask(window), FWindow(window), FFileName(fileName), FFrames(zoom.Frames)
{
    // The encoder's buffers and the shared orbit count like every other
    // large buffer, held for the whole export; the deepest frame (its job,
    // pending pixels and pictures) must fit beside them before the first.
    const int32_t deepest = ZoomDeepestLimit(zoom);
    const bool julia = IsJuliaKind(zoom.Target.Kind);
    const TSavedView& t = zoom.Target;
    const uint64_t held = EncoderMemory(format, t.Width, t.Height) + (deepest ? SharedOrbitBytes(deepest, julia) : 0);
    const uint64_t frame = FrameBytes(t.Width, t.Height, deepest, julia, t.Coloring.Smooth, t.Samples);
    // Only what lasts for the whole export is reserved here. The frame's share is merely tested,
    // since each frame comes and goes; the message names the sum, shifted from bytes to MB.
    std::optional<TMemoryReservation> memory = TMemoryReservation::Take(held);
    if (!memory || !FitsInMemory(frame))
        throw EFractalError(
            Tr("ZoomVideo", "メモリが足りません。ズーム動画には %1 MB 要ります").arg((held + frame) >> 20));
    auto* thread = new TZoomVideoThread(zoom, format, fileName, fps, threads);
    // The thread ends on its own even when this object is gone.
    connect(thread, &TWorkerThread::Ended, thread, &QObject::deleteLater);
    // Connected before Resume, so that even a very short run is noticed. The deleteLater above
    // only queues the deletion, so Ended can still read the thread's fields.
    connect(thread, &TWorkerThread::Ended, this, &TZoomVideoExport::Ended);
    if (!thread->Resume()) {
        delete thread;
        throw EFractalError(Tr("ZoomVideo", "システムが新しいスレッドを開始できないため、ズーム動画を書き出せません"));
    }
    FThread = thread;
    FMemory = std::move(*memory);
    FClock.start();
    // Each frame is 100 steps of the bar; the starter's limit of 99999 frames makes 9999900, well
    // within an int.
    FProgress = new TProgressBox(window, QStringLiteral("ZoomVideoProgress"), Tr("ZoomVideo", "ズーム動画"), QString(),
                                 FFrames * 100);
    connect(FProgress, &TProgressBox::canceled, this, &TZoomVideoExport::Cancel);
    // Fills in the label before the box is first shown.
    ShowProgress();
    FProgress->show();
    // The bar follows the thread's counts; setting it runs no event loop.
    FPoll = new QTimer(this);
    FPoll->setInterval(100);
    connect(FPoll, &QTimer::timeout, this, &TZoomVideoExport::ShowProgress);
    FPoll->start();
}

TZoomVideoExport::~TZoomVideoExport()
{
    // Does not wait: the flag asks the thread to stop, and the thread deletes itself later through
    // its own connection.
    Cancel();
    delete FProgress;
}

QString TZoomVideoExport::Doing() const { return Tr("ZoomVideo", "ズーム動画を書き出し中"); }

// Only raises a flag. Running() stays true until the thread has ended and Ended has cleared
// FThread; after that this does nothing.
void TZoomVideoExport::Cancel()
{
    if (FThread) FThread->FCancel.store(true, std::memory_order_relaxed);
}

void TZoomVideoExport::ShowProgress()
{
    if (!FProgress || !FThread) return;
    const int done = FThread->FFramesDone.load(std::memory_order_relaxed);
    // Once all frames are done there is no current frame, so its percent is left out and the bar
    // stops at its maximum.
    const int percent = done < FFrames ? FThread->FFramePercent.load(std::memory_order_relaxed) : 0;
    FProgress->SetValue(done * 100 + percent);
    const qint64 spent = FClock.elapsed() / 1000;
    const double progress = done + percent / 100.0;
    QString text =
        Tr("ZoomVideo", "コマ %1 / %2　経過 %3").arg(std::min(done + 1, FFrames)).arg(FFrames).arg(Clock(spent));
    // The time left assumes that the remaining frames take as long as those so far. With 12 of 100
    // frames done, the next at 50 percent and 50 seconds spent, it is 50 * 87.5 / 12.5 = 350
    // seconds, shown as 5:50. At zero progress the division is impossible, so nothing is added.
    if (progress > 0.0)
        text += Tr("ZoomVideo", "　残り %1").arg(Clock(qint64(spent * (FFrames - progress) / progress + 0.5)));
    FProgress->SetLabelText(text);
}

void TZoomVideoExport::Ended()
{
    FThread->Joined();
    // Copied out before any message box, because the thread object is already queued for deletion.
    const QString error = FThread->FError;
    const bool finished = FThread->FFinished;
    // From here Running() is false, and a late Cancel or timer tick finds no thread to touch.
    FThread = nullptr;
    FPoll->stop();
    FMemory.Release();
    // Hidden now, deleted once no loop of any box runs inside its code.
    if (FProgress) {
        FProgress->hide();
        DeleteInOutermostLoop(FProgress);
        FProgress = nullptr;
    }
    const qint64 seconds = FClock.elapsed() / 1000;
    QString said;
    if (!error.isEmpty()) {
        said = Tr("ZoomVideo", "ズーム動画を保存できませんでした: %1").arg(error);
        ShowError(said);
    } else if (finished) {
        said = Tr("ZoomVideo", "ズーム動画 %1 ができました: %2 コマ、%3")
                   .arg(QFileInfo(FFileName).fileName())
                   .arg(FFrames)
                   .arg(Clock(seconds));
        ShowInformation(said, Tr("ZoomVideo", "ズーム動画"));
    } else {
        said = Tr("ZoomVideo", "ズーム動画を取りやめました");
    }
    // The window is held by a QPointer and may be gone by now; the cast then gives null and the
    // text is dropped.
    if (auto* window = qobject_cast<TfrmManderu*>(FWindow.data())) window->StatusBar1->SetPanelText(1, said, said);
    emit ended();
}

TZoom ZoomToWindow(const TfrmManderu* window, int moving, int hold, TZoomEase ease, int w, int h, int samples)
{
    TZoom zoom;
    zoom.Target = SavedViewOf(window);
    zoom.Target.HasSelection = false;
    zoom.Target.Samples = samples;
    ResizeView(zoom.Target, w, h);
    // Levels fitted to each frame would make the colours jump. The flag has the thread compute the
    // target first and take the colours from it.
    if (zoom.Target.Coloring.Mode == TLevelMode::Fit) {
        zoom.Target.Coloring.Mode = TLevelMode::Cycle;
        zoom.ColoursFromTarget = true;
    }
    zoom.FromWidth = ViewWidth(TFractalImage::DefaultView(zoom.Target.Kind));
    // Frames counts the held ones too: 600 moving and 60 held make 660.
    zoom.Frames = moving + hold;
    zoom.HoldFrames = hold;
    zoom.Ease = ease;
    return zoom;
}

void InstallZoomVideoStarter()
{
    TfrmManderu::SetZoomVideoStarter([](TfrmManderu* window) {
        // Both dialogs below run event loops in which the window can be destroyed, so this pointer
        // is tested after each.
        const QPointer<TfrmManderu> alive(window);
        // On the heap: a window that goes while the dialog runs takes its
        // children with it.
        const TSavedView shown = SavedViewOf(window);
        const double doublings =
            double(ZoomDoublings(ViewWidth(TFractalImage::DefaultView(shown.Kind)), ViewWidth(shown.View)));
        const QPointer<TfrmZoomVideoDialog> dialog =
            new TfrmZoomVideoDialog(window, window->FCalcWidth, window->Image().Samples(), doublings);
        const int result = dialog->exec();
        if (!alive || !dialog) return;
        // Read before the dialog is deleted, as the answers live in its controls.
        const TZoomVideoChoice choice = dialog->Choice();
        delete dialog;
        if (result != QDialog::Accepted) return;
        const int moving = choice.MovingFrames(doublings), hold = choice.HoldFrames();
        // Added in 64 bits so that a huge moving count cannot wrap. 20 seconds at 30 frames a
        // second with 2 held make 660 and pass; an hour at that rate makes 108000 and is refused.
        if (moving < 2 || int64_t(moving) + hold > 99999)
            throw EFractalError(Tr("ZoomVideo",
                                   "ズーム動画は %1 コマ（動く %2、止める %3）になります。動くコマを 2 以上、"
                                   "合わせて 99999 コマまでにしてください")
                                    .arg(int64_t(moving) + hold)
                                    .arg(moving)
                                    .arg(hold));
        const std::optional<TChosenFile> chosen =
            RunFileDialog(window, QStringLiteral("SaveZoomVideoDialog"), QString(), ZoomVideoFileTypes(),
                          window->BaseName() + QStringLiteral(".mp4"), TFileAccess::Save);
        // The window may have closed itself or started work meanwhile.
        if (!alive || !chosen) return;
        if (window->Calculating() || window->TaskRunning() || window->CloseAccepted())
            throw EFractalError(Tr("ZoomVideo", "%1 は計算中です。ズーム動画は計算が終わってから作ってください")
                                    .arg(window->BaseName()));
        const TZoom zoom = ZoomToWindow(window, moving, hold, choice.Ease, choice.Width, choice.Height, choice.Samples);
        std::string error;
        // Checked here so that a bad zoom is reported before any thread starts.
        if (!CheckZoom(zoom, error)) throw EFractalError(QString::fromStdString(error));
        // If the constructor throws, AttachTask is not reached and the window keeps no task.
        window->AttachTask(new TZoomVideoExport(window, zoom, chosen->FileName, TVideoFormat(chosen->Type), choice.Fps,
                                                window->FThreadCount));
    });
}
