#pragma once
// The fractal window: one image, its view, values, threads and selection.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/Memory.h"
#include "base/WorkerThread.h"
#include "core/ColorChannel.h"
#include "core/ImageProgress.h"
#include "core/ComplexType.h"
#include "core/Selection.h"
#include "core/View.h"
#include "fractal/WindowLife.h"
#include "fractal/WindowTask.h"
#include "image/Calculation.h"
#include "image/FractalImage.h"
#include "widgets/FileTypes.h"
#include "widgets/Forms.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QFileDialog;
class QImage;
class TfrmManderu;
class TPaintThread;
class TReferenceThread;
class TfrmJulia;
class TNavigation;

// The image surface: shows the backing image and the selection overlay.
class TFractalPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TFractalPaintBox(TfrmManderu* form, QWidget* parent);
    QImage& Image() { return FImage; }
    void SetImageSize(int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TfrmManderu* FForm;
    QImage FImage;
};

// The status bar: the pointer's position, the progress, and where the view
// is. A panel's tip holds its text in full.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent);
    static constexpr int kPanels = 3;
    QString PanelText(int i) const;
    QString PanelTip(int i) const;
    void SetPanelText(int i, const QString& text, const QString& tip = QString());

private:
    QLabel* FPanels[kPanels];
};

class TfrmManderu : public QWidget, public IChildForm {
    Q_OBJECT
public:
    explicit TfrmManderu(QObject* source);
    ~TfrmManderu() override;

    static constexpr int kPanelHeight = 49;
    static constexpr int kStatusHeight = 19;
    // Added to the status bar of an 80-bit image too narrow for 80 bits.
    static QString UnfaithfulNotice();

    // Controls.
    QWidget* Panel1;
    QPushButton* btnKakudai;
    QPushButton* btnMig;
    QPushButton* btnColoring;
    QPushButton* btnSequence;
    QPushButton* btnSave;
    QScrollArea* ScrollBox1;
    TFractalPaintBox* PaintBox1;
    TStatusBar* StatusBar1;

    // The window's moves in place and the views it has shown.
    TNavigation* Navigation() const { return FNavigation; }

private:
    TFractalImage FImage;  // what the image is; the names below read it

public:
    // Fields that the zoom, the sequence and the batch read. The image's
    // are read-only names of the model's values: the setters change them.
    const int32_t& FCalcWidth;
    const int32_t& FCalcHeight;
    int32_t FThreadCount = 1;
    const TComplex& FBottomLeft;
    const TComplex& FBottomRight;
    const TComplex& FTopLeft;
    long double FSelX = -1.0L;
    long double FSelY = -1.0L;
    long double FSelSize = -1.0L;
    long double FSelAngle = 0.0L;
    const TColorChannel& FRed;
    const TColorChannel& FGreen;
    const TColorChannel& FBlue;
    QString FBaseName;
    const int32_t& FMaxIter;

    TFractalImage& Image() { return FImage; }
    const TFractalImage& Image() const { return FImage; }

    QString BaseName() const override { return FBaseName; }
    void SetBaseName(const QString& s);

    // Guarded setters.
    void SetCalcWidth(int32_t value);
    void SetCalcHeight(int32_t value);
    void SetThreadCount(int32_t value);
    void SetBottomLeft(TComplex corner);
    void SetBottomRight(TComplex corner);
    void SetTopLeft(TComplex corner);
    // Colour setters, allowed at any time.
    void SetRed(const TColorChannel& channel);
    void SetGreen(const TColorChannel& channel);
    void SetBlue(const TColorChannel& channel);
    // How counts become levels; allowed at any time. Smoothing needs the
    // next calculation when the values have no smooth parts yet.
    void SetColoring(const TColoring& coloring);
    // A deep window's limit that finds itself (see TFractalImage).
    void SetAutoLimit(bool on);
    // n x n samples a pixel (guarded as the other setters); the values go.
    void SetSamples(int32_t n);
    // The same chosen from the context menu: computed again at once.
    void ChooseSamples(int32_t n);
    // Makes this a deep window of the view with the limit, or the rounds
    // of limits it was computed in (guarded as the other setters).
    void SetDeepView(const TDeepView& view, int32_t maxIter, std::vector<int32_t> rounds = {});
    // An 80-bit view, a deep window turning 80-bit again (guarded).
    void SetPlainView(const TView& view);
    bool Deep() const { return FImage.Deep(); }

    long double GetValue(int32_t x, int32_t y) const;
    void SetValue(int32_t x, int32_t y, long double value);
    uint32_t* ValueCells() const { return FImage.Cells(); }
    TView View() const { return FImage.View(); }
    TComplex PixelToPlane(long double x, long double y) const;

    virtual TfrmManderu* NewSameKind(QObject* source);
    virtual TManderuThread* NewCalcThread();
    void StartCalc();
    void StopCalc();
    // The running calculation's threads, none when idle.
    const std::vector<TManderuThread*>* CalcThreads() const { return FImage.Calculation()->Threads(); }
    TCalculation* Calculation() const { return FImage.Calculation(); }
    TPaintThread* PaintThread() const { return FPaintThread; }
    bool Calculating() const { return FLife.Calculating(); }
    bool Busy() const { return FLife.Busy(); }
    const TWindowLife& Life() const { return FLife; }
    bool CloseWhenIdle() const { return FLife.CloseWhenIdle(); }

    // Sequence zoom: while a handler is set the window feeds a sequence and
    // refuses to close; the handler runs when a calculation has ended.
    // The handler's owner, when given, is the only one that can clear it
    // again: a sequence that has moved on never unhooks the next one.
    using TCalcDoneHandler = std::function<void(TfrmManderu*)>;
    void SetOnCalcDone(TCalcDoneHandler handler, const QObject* owner = nullptr);
    void ClearOnCalcDone(const QObject* owner);
    bool FeedsSequence() const { return FLife.Feeding(); }
    bool MayFeedSequence() const { return FLife.MayFeedSequence(); }

    void CalcThreadDone();
    void ReferenceDone(TReferenceThread* thread);
    // "上限 M" of a deep window, and the share of pixels that stopped at
    // the limit when there are any.
    QString DeepStatusText() const;
    // "10^12.3": how many times narrower than its kind's home view.
    QString MagnificationText() const;
    // "倍率 M  中心 re+imi", the centre with the decimals that tell
    // neighbouring pixels apart, shortened for the panel past 24 decimals.
    QString LocationText() const;
    // The same with the whole centre, and a Julia window's constant: the
    // location panel's tip.
    QString LocationTip() const;
    // A Julia window's constant, "re+imi" with the digits that read back
    // as its 80-bit parts; empty for the Mandelbrot kinds.
    QString JuliaConstantText() const;
    // The plane point of pixel position (x, y) with those decimals.
    QString PointText(long double x, long double y) const;
    // A deep window's limit doubled, and the image computed again.
    void RaiseLimit();
    void ShowThreadProgress(const QString& text);
    void PaintThreadDone(TPaintThread* thread);

    // Closing. Close() asks through the sub-window and tells whether the
    // close went through; CloseQuery() only asks (the frame asks every
    // window before it closes any); Release() frees an idle window and
    // refuses a busy one with an error.
    bool Close();
    bool CloseQuery() override;
    bool CloseAccepted() const override { return FLife.Accepted(); }
    void Release();

    // Colours and painting.
    TColor ValueToColor(long double value) const;
    const uint32_t* Palette() const;  // QRgb for every escape value 0..65535
    void PaintBox1Paint();            // a paint request
    // The whole image in the current colours at once when its values are
    // final (a paint request otherwise); scheduled: once per loop turn.
    void Recolour();
    void ScheduleRecolour();
    void PaintRows(TPaintThread* thread);
    // Rows first .. end - 1 coloured into the paint box's image and shown.
    void ShowRows(int32_t first, int32_t end);
    void RenderTo(QImage& canvas, int left, int top) const;
    void SetPaintEnabled(bool enabled) { FPaintEnabled = enabled; }
    bool PaintEnabled() const { return FPaintEnabled; }  // off in a sequence's frame windows
    void SetImageSize(int w, int h);                     // client area and paint box for a w x h image

    // Selection.
    TSelection Selection() const { return TSelection{FSelX, FSelY, FSelSize, FSelAngle}; }
    void SetSelX(long double v);
    void SetSelY(long double v);
    void SetSelSize(long double v);
    void SetSelAngle(long double v);
    // A saved square back, with the buttons a drawn square enables.
    void RestoreSelection(const TSelection& s);
    // No square (the view moved under it), the buttons it enables off.
    void ForgetSelection();
    TPointL GetSelBottomLeft() const { return SelBottomLeft(Selection()); }
    TPointL GetSelBottomRight() const { return SelBottomRight(Selection()); }
    TPointL GetSelTopLeft() const { return SelTopLeft(Selection()); }
    void DrawSelection(QPainter& painter) const;
    void PaintBox1MouseDown(Qt::MouseButtons buttons, int x, int y);
    void PaintBox1MouseMove(Qt::MouseButtons buttons, int x, int y);
    void PaintBox1MouseUp(Qt::MouseButtons buttons, int x, int y);

    // Button handlers.
    void btnKakudaiClick();
    virtual void btnMigClick();
    void btnColoringClick();
    void btnSequenceClick();
    void btnSaveClick();

    // Writes the image as a 24-bit BMP, whatever the extension, or as PNG
    // when asked; throws the error message on failure.
    void SaveImage(const QString& fileName, bool png = false);
    // The save dialog's types.
    static const QList<TFileType>& ImageFileTypes();
    // The image has been written to a file since the window opened.
    bool Saved() const { return FSaved; }
    QString UnsavedWork() const override;

    // Who runs a sequence zoom for a window (set by the sequence module).
    static void SetSequenceStarter(std::function<void(TfrmManderu*)> starter);
    // Who makes a zoom video from the home view to a window's view (set by
    // the video export's module), from the image's context menu.
    static void SetZoomVideoStarter(std::function<void(TfrmManderu*)> starter);
    void StartZoomVideo();
    // Work the window waits for before it closes (one at a time).
    void AttachTask(TWindowTask* task);
    bool TaskRunning() const;
    void ConfirmClose() override { FCloseConfirmed = true; }

protected:
    TfrmManderu(QObject* source, const QString& formName, TViewKind kind);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void FormCloseQuery(bool& canClose);
    void MigrateTo(TfrmJulia* julia);
    // The guard of the setters: refuses while a calculation runs.
    void CheckNotCalculating() const;
    // Why a busy window may not be destroyed (empty when it may).
    QString DestroyRefusal() const;

private:
    void Construct(QObject* source, const QString& formName);
    // Asked from the outermost event loop: close and cancel the task?
    void AskCloseTask();
    void TaskEnded();
    void BuildForm();
    void InvalidatePalette();
    void UpdateSelectionArea();

    TPaintThread* FPaintThread = nullptr;
    TNavigation* FNavigation = nullptr;
    TImageProgress FProgress;  // the whole image's, over its rounds
    QElapsedTimer FClock;
    TReferenceThread* FReference = nullptr;  // a deep image's orbit, before its bands
    TCalcDoneHandler FOnCalcDone;
    const QObject* FOnCalcDoneOwner = nullptr;
    bool FNameTaken = false;
    TWindowLife FLife;
    bool FPaintEnabled = true;
    bool FSaved = false;
    bool FRecolourPosted = false;
    QPointer<TWindowTask> FTask;
    bool FCloseConfirmed = false;     // the user agreed to lose the task
    bool FCloseAsked = false;         // a question is on its way
    bool FCloseWhenTaskEnds = false;  // cancelled for a close
    friend struct TManderuTestAccess;
};

// The paint thread: paces a paint pass, at most 10 rows per main-thread call.
class TPaintThread : public TWorkerThread {
    Q_OBJECT
public:
    TPaintThread(bool createSuspended, TfrmManderu* owner);
    ~TPaintThread() override { --FLive; }
    static int LiveCount() { return FLive.load(); }  // objects not yet released

    TfrmManderu* FOwner;
    std::atomic<int32_t> FRow{0};
    std::atomic<bool> FRestart{false};

    void Restart();

protected:
    void Execute() override;
    void ServeCall() override;

private:
    static inline std::atomic<int> FLive{0};
};
