#pragma once
// The sequence zoom window: computes N frames closing in on a selection,
// one frame window at a time, lays them into one frame sheet, animates and
// saves it.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/Forms.h"
#include "common/Memory.h"
#include "sequence/ImageBox.h"
#include "video/VideoEncoder.h"

class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class TfrmManderu;
class TCellBox;
class TVideoExport;

class TfrmSequenceProgress : public QWidget, public IChildForm {
    Q_OBJECT
public:
    TfrmSequenceProgress();
    ~TfrmSequenceProgress() override;

    QScrollArea* ScrollBox1;
    TImageBox* Image1;
    TCellBox* PaintBox1;
    QWidget* Panel1;
    QProgressBar* ProgressBar1;
    QPushButton* btnSave;
    QPushButton* btnAni;
    QTimer* Timer1;

    // Created, then generating frames; it ends complete, or stopped early
    // (selection changed, a frame failed, the window closed) with a partial
    // sheet whose missing frames stay white.
    enum class TState { Created, Generating, Complete, Stopped };

    QPointer<TfrmManderu> FSource;
    int32_t FPicCnt = 0;
    int32_t FNextPic = 0;
    std::function<void(TfrmSequenceProgress*)> FOnDone;
    bool FNameTaken = false;
    QString FBaseName;
    int32_t FAniIndex = 0;
    int32_t FColumns = 1;
    int32_t FFrameWidth = 0;       // the source's image size, kept for after
    int32_t FFrameHeight = 0;      // the source has gone
    QPointer<TfrmManderu> FFrame;  // the frame window being computed

    QString BaseName() const override { return FBaseName; }
    bool CloseQuery() override { return true; }
    bool CloseAccepted() const override { return FClosed; }
    TState State() const { return FState; }
    bool Complete() const { return FState == TState::Complete; }
    void SetBaseName(const QString& s);

    // Frame counts the program serves: the law needs two, and beyond this a
    // sequence would run for days.
    static constexpr int32_t kMaxFrames = 10000;
    static void CheckFrameCount(int32_t count);

    // A white sheet with its share of the memory budget.
    struct TSheet {
        QImage Image;
        TMemoryReservation Memory;
    };
    // Refuses a request the geometry cannot serve, and allocates the sheet;
    // throws a Japanese message, before any window exists.
    static TSheet PrepareSheet(const TfrmManderu* source, int32_t count);
    void StartSequence(TfrmManderu* source, int32_t count);
    void StartSequence(TfrmManderu* source, int32_t count, TSheet sheet);
    void NextFrame();
    void FrameDone(TfrmManderu* sender);
    void btnAniClick();
    void Timer1Timer();
    void btnSaveClick();
    // As BMP, or as PNG that also says the frame size and count.
    void SaveSheet(const QString& fileName, bool png = false);
    // The frames as a video, encoded on a thread of its own with a progress
    // dialog; the export reports its own end.
    TVideoExport* SaveVideo(const QString& fileName, TVideoFormat format);
    bool Close() { return FClosed || CloseChildForm(this); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void StartFrame();
    std::function<void(TfrmManderu*)> FrameDoneHandler();
    // Ends the sequence early: detaches the source and the frame window,
    // keeps the partial sheet savable, says why (unless empty) and tells
    // FOnDone, so that a batch goes on with its next window.
    void Stop(const QString& reason);
    void Detach();
    void Finish(TState state);
    TState FState = TState::Created;
    bool FClosed = false;
};

// Connects the fractal windows' sequence button to this window.
void InstallSequenceStarter();
