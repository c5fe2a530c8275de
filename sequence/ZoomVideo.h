#pragma once
// A zoom video from a window: every frame from the home view down to the
// window's view computed on a thread of its own, one at a time, straight
// into the encoder, behind a progress box with frame k of N, the time spent
// and the time left; its end said in the window's status bar and a box. The thread works on a copy of the view; the
// window only waits for it before it closes.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <atomic>

#include "base/Memory.h"
#include "base/WorkerThread.h"
#include "fractal/WindowTask.h"
#include "image/ZoomFrames.h"
#include "video/VideoEncoder.h"
#include "widgets/FileTypes.h"

class QTimer;
class QWidget;
class TProgressBox;
class TfrmManderu;

// The save dialog's types: MP4, WebM, animated PNG (their Id a TVideoFormat).
const QList<TFileType>& ZoomVideoFileTypes();

class TZoomVideoThread : public TWorkerThread {
    Q_OBJECT
public:
    TZoomVideoThread(TZoom zoom, TVideoFormat format, QString fileName, int fps, int threads);
    std::atomic<int> FFramesDone{0};
    std::atomic<int> FFramePercent{0};  // of the frame being computed
    std::atomic<bool> FCancel{false};
    // Read once Ended() has come.
    bool FFinished = false;
    QString FError;

protected:
    void Execute() override;

private:
    TZoom FZoom;
    TVideoFormat FFormat;
    QString FFileName;
    int FFps;
    int FThreads;
};

class TZoomVideoExport : public TWindowTask {
    Q_OBJECT
public:
    // Starts at once, the progress box over `window`. Throws EFractalError
    // when it cannot start (memory, a thread the system refuses).
    TZoomVideoExport(QWidget* window, const TZoom& zoom, const QString& fileName, TVideoFormat format, int fps,
                     int threads);
    ~TZoomVideoExport() override;
    bool Running() const override { return FThread != nullptr; }
    QString Doing() const override;
    void Cancel() override;
    TProgressBox* Progress() const { return FProgress; }

private:
    void ShowProgress();
    void Ended();
    QPointer<QWidget> FWindow;
    QString FFileName;
    TZoomVideoThread* FThread = nullptr;
    int FFrames;
    QPointer<TProgressBox> FProgress;
    QTimer* FPoll;
    QElapsedTimer FClock;
    TMemoryReservation FMemory;
};

// The zoom from the kind's home width to a window's view at w x h pixels
// of n x n samples, `moving` frames at the pace `ease` and `hold` more of
// the view: its colours steady from frame to frame (fitted levels become
// the cycle the target's image chooses).
TZoom ZoomToWindow(const TfrmManderu* window, int moving, int hold, TZoomEase ease, int w, int h, int samples = 1);

// Lets every fractal window offer ズーム動画… in its context menu.
void InstallZoomVideoStarter();
