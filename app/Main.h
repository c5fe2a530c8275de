#pragma once
// The frame: a multiple-document window with a toolbar of four buttons.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QDialog;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolBar;
class TfrmManderu;
class TfrmSequenceProgress;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain();
    ~TfrmMain() override;

    QToolBar* ToolBar1;
    QPushButton* btnNew;
    QPushButton* btnSpecial;
    QPushButton* btnAni;
    QPushButton* btnAbout;
    QMdiArea* MdiArea;

    int32_t FPicCnt = 0;
    // Windows waiting for their batch sequence; a window closed while it
    // waits drops out of the list by itself.
    std::unique_ptr<QList<QPointer<TfrmManderu>>> FPending;

    void btnNewClick();
    void btnSpecialClick();
    void btnAniClick();
    void btnAboutClick();
    // Ctrl+O: a PNG that carries a view opens as a new window; so does
    // every such PNG dropped onto the frame.
    void OpenViewClick();
    // Ctrl+G: 座標へ移動.
    void GoToClick();
    void OpenViewFiles(const QStringList& fileNames);
    void StartNextSequence();
    void BatchSequenceDone(TfrmSequenceProgress* sender);
    bool BatchRunning() const { return !FBatchSequence.isNull(); }

    // No menu to hide the toolbar: it would stay hidden for the rest of the run.
    QMenu* createPopupMenu() override { return nullptr; }

    // The images and sheets that would be lost if the program ended now.
    QStringList UnsavedWork() const;
    // A close has asked about unsaved work and waits for the answer.
    bool QuitQuestionPending() const { return FQuitAsked; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs a dialog that opens a window; that window ends up in front.
    void ExecOpening(QDialog* dialog);
    // Asked from the outermost event loop; the answer looks afresh.
    void AskQuit();
    bool FQuitConfirmed = false;
    bool FQuitAsked = false;
    // The active child when it is an image window, else none.
    TfrmManderu* ActiveFractalWindow() const;
    QPointer<TfrmSequenceProgress> FBatchSequence;
    // The sheets this batch has written, for the box at its end.
    QStringList FBatchWritten;
};

extern TfrmMain* frmMain;
