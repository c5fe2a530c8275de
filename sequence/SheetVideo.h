#pragma once
// Saving a sequence's frame sheet as a video: the encode runs on a thread of
// its own, frame by frame from the sheet, while a progress dialog with a
// cancel button keeps the window responsive.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <string>

#include "common/WorkerThread.h"
#include "video/VideoEncoder.h"

class QTimer;

// The frames of a sheet: frame k in cell (k mod columns, k div columns).
struct TSheetFrames {
    QImage Sheet;  // shares the window's pixels; never written while encoding
    int FrameWidth = 0;
    int FrameHeight = 0;
    int Count = 0;
    int Columns = 1;
};

// The save dialog's video types, and the format a type stands for.
extern const QString kMp4Filter;
extern const QString kWebMFilter;
extern const QString kApngFilter;
bool VideoFormatOfFilter(const QString& filter, TVideoFormat& format);

class TVideoThread : public TWorkerThread {
    Q_OBJECT
public:
    TVideoThread(TSheetFrames frames, TVideoFormat format, QString fileName);
    std::atomic<int> FDone{0};
    std::atomic<bool> FCancel{false};
    // Read once Ended() has come.
    bool FFinished = false;
    QString FError;

protected:
    void Execute() override;

private:
    TSheetFrames FFrames;
    TVideoFormat FFormat;
    QString FFileName;
};

// Runs one export: shows the progress, answers the cancel button, and says
// how it ended. Deletes itself when the encode has ended.
class TVideoExport : public QObject {
    Q_OBJECT
public:
    static TVideoExport* Start(QWidget* parent, TSheetFrames frames, TVideoFormat format, const QString& fileName);
    // Stops an encode still running, and takes its progress dialog along.
    ~TVideoExport() override;
    QProgressDialog* Progress() const { return FProgress; }
    // Stops the encode; no file is left.
    void Cancel();

signals:
    // The encode has ended: written, cancelled, or failed with a message.
    void ended(bool written);

private:
    TVideoExport(QWidget* parent, TVideoThread* thread, int count);
    void Ended();
    TVideoThread* FThread;
    QPointer<QProgressDialog> FProgress;
    QTimer* FPoll;
};
