#pragma once
// The sequence zoom window: computes N frames closing in on a selection,
// one frame window at a time, lays them into one frame sheet, animates and
// saves it.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/Memory.h"
#include "core/SequenceMath.h"
#include "sequence/ImageBox.h"
#include "sequence/SheetSaver.h"
#include "widgets/Forms.h"

class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class TfrmManderu;
class TCellBox;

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
    // The frame asks before the program ends: an export is cancelled and
    // the window closes itself once its thread has ended.
    bool CloseQuery() override;
    bool CloseAccepted() const override { return FClosed; }
    QString UnsavedWork() const override;
    void ConfirmClose() override { FCloseConfirmed = true; }
    TState State() const { return FState; }
    bool Complete() const { return FState == TState::Complete; }
    void SetBaseName(const QString& s);

    // Frame counts the program serves: the law needs two, and beyond this a
    // sequence would run for days.
    static constexpr int32_t kMaxFrames = kMaxSheetFrames;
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
    // As BMP, PNG (which also says the frame size and count) or a video,
    // whose export reports its own end through Saver().
    void SaveSheet(const QString& fileName, TSheetFormat format = TSheetFormat::Bmp);
    TSheetSaver* Saver() const { return FSaver; }
    // The sheet has been written to a file since it was made.
    bool Saved() const { return FSaved; }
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
    TSheetFrames Frames() const;
    // What a close now would lose, worst first.
    enum class TLoss { Nothing, Export, Sequence, Sheet };
    TLoss Loss() const;
    // Asked from the outermost event loop; the answer looks afresh.
    void AskClose();
    void ExportEnded();
    TState FState = TState::Created;
    TSheetSaver* FSaver;
    bool FClosed = false;
    bool FSaved = false;
    bool FCloseConfirmed = false;  // the user agreed to lose the sheet
    bool FCloseWhenIdle = false;   // close once the export has ended
    bool FCloseAsked = false;      // a question is on its way
};

// Connects the fractal windows' sequence button to this window.
void InstallSequenceStarter();
