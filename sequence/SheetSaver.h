#pragma once
// Saving a sequence's frame sheet: as a bitmap or a PNG at once, or as a
// video encoded on a thread of its own behind a progress box. The object
// owns that thread and its progress and reports through signals; the
// sequence window asks it and listens.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>

#include "base/Memory.h"
#include "base/WorkerThread.h"
#include "video/VideoEncoder.h"
#include "widgets/FileTypes.h"
#include "widgets/ProgressBox.h"

class QTimer;

enum class TSheetFormat { Bmp, Png, Mp4, WebM, Apng };

// The save dialog's types, their Id a TSheetFormat.
const QList<TFileType>& SheetFileTypes();

// The frames of a sheet: frame k in cell (k mod columns, k div columns).
struct TSheetFrames {
    QImage Sheet;  // shares the window's pixels; never written while saving
    int FrameWidth = 0;
    int FrameHeight = 0;
    int Count = 0;
    int Columns = 1;
};

class TVideoThread : public TWorkerThread {
    Q_OBJECT
public:
    TVideoThread(TSheetFrames frames, TVideoFormat format, QString fileName);
    std::atomic<int> FDone{0};  // steps of VideoSteps(count)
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

class TSheetSaver : public QObject {
    Q_OBJECT
public:
    // window: what the progress box belongs to.
    explicit TSheetSaver(QWidget* window);
    ~TSheetSaver() override;

    // A bitmap or a PNG (which says its frame size and count) is written
    // before this returns; a video is started and ends with exportEnded.
    // Throws EFractalError with the message when it cannot be done.
    void Save(const TSheetFrames& frames, const QString& fileName, TSheetFormat format);
    bool Exporting() const { return FThread != nullptr; }
    // Stops the export; its thread leaves no file.
    void CancelExport();
    TProgressBox* Progress() const { return FProgress; }

signals:
    // A whole file has been written.
    void saved(const QString& fileName);
    // The export has ended: written, cancelled, or failed (the message shown).
    void exportEnded(bool written);

private:
    void StartExport(const TSheetFrames& frames, const QString& fileName, TVideoFormat format);
    void ExportEnded();
    QWidget* FWindow;
    TVideoThread* FThread = nullptr;
    QString FExportName;
    QPointer<TProgressBox> FProgress;
    QTimer* FPoll;
    TMemoryReservation FEncoderMemory;
};
