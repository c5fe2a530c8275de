#pragma once
// The fractal window: one image, its view, values, threads and selection.

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "color/ColorChannel.h"
#include "common/Forms.h"
#include "common/WorkerThread.h"
#include "complex/ComplexType.h"
#include "fractal/Selection.h"
#include "fractal/View.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QFileDialog;
class QImage;
class TfrmManderu;
class TManderuThread;
class TPaintThread;
class TfrmJulia;

// The image surface: shows the backing image and the selection overlay.
class TFractalPaintBox : public QWidget {
public:
    explicit TFractalPaintBox(TfrmManderu* form, QWidget* parent);
    QImage& Image() { return FImage; }
    void SetImageSize(int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TfrmManderu* FForm;
    QImage FImage;
};

// Two-panel status bar.
class TStatusBar : public QWidget {
public:
    explicit TStatusBar(QWidget* parent);
    QString PanelText(int i) const;
    void SetPanelText(int i, const QString& text);

private:
    QLabel* FPanels[2];
};

class TfrmManderu : public QWidget, public IBaseNamed {
    Q_OBJECT
public:
    explicit TfrmManderu(QObject* source);
    ~TfrmManderu() override;

    static constexpr int kPanelHeight = 49;
    static constexpr int kStatusHeight = 19;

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

    // Fields.
    TPaintThread* FPaintThread = nullptr;
    std::unique_ptr<uint32_t[]> FValues;  // whole escape counts
    int32_t FCalcWidth = 0;
    int32_t FCalcHeight = 0;
    int32_t FThreadCount = 1;
    TComplex FBottomLeft;
    TComplex FBottomRight;
    TComplex FTopLeft;
    long double FSelX = -1.0L;
    long double FSelY = -1.0L;
    long double FSelSize = -1.0L;
    long double FSelAngle = 0.0L;
    TColorChannel FRed = kDefaultRed;
    TColorChannel FGreen = kDefaultGreen;
    TColorChannel FBlue = kDefaultBlue;
    std::function<void(TfrmManderu*)> FOnCalcDone;
    bool FCloseWhenIdle = false;
    bool FNameTaken = false;
    QString FBaseName;
    int32_t FMaxIter = 255;
    std::unique_ptr<std::vector<TManderuThread*>> FCalcThreads;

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

    long double GetValue(int32_t x, int32_t y) const;
    void SetValue(int32_t x, int32_t y, long double value);
    uint32_t* ValueCells() const { return FValues.get(); }
    TView View() const { return TView{FBottomLeft, FBottomRight, FTopLeft}; }
    TComplex PixelToPlane(long double x, long double y) const;

    virtual TfrmManderu* NewSameKind(QObject* source);
    virtual TManderuThread* NewCalcThread();
    void StartCalc();
    void StopCalc();
    bool Calculating() const { return FCalcThreads != nullptr; }
    bool Busy() const { return FCalcThreads != nullptr || FPaintThread != nullptr; }

    void CalcThreadDone(TManderuThread* thread);
    void ShowThreadProgress();
    void PaintThreadDone(TPaintThread* thread);

    // Closing. Close() asks through the sub-window; Release() frees an idle
    // window and refuses a busy one with an error.
    bool Close();
    void Release();

    // Colours and painting.
    TColor ValueToColor(long double value) const;
    const uint32_t* Palette() const;  // QRgb for every escape value 0..65535
    void PaintBox1Paint();            // a paint request
    void PaintRows(TPaintThread* thread);
    void RenderTo(QImage& canvas, int left, int top) const;
    void SetPaintEnabled(bool enabled) { FPaintEnabled = enabled; }
    void SetImageSize(int w, int h);  // client area and paint box for a w x h image

    // Selection.
    TSelection Selection() const { return TSelection{FSelX, FSelY, FSelSize, FSelAngle}; }
    void SetSelX(long double v);
    void SetSelY(long double v);
    void SetSelSize(long double v);
    void SetSelAngle(long double v);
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

    // Writes the image as a 24-bit BMP; throws the error message on failure.
    void SaveImage(const QString& fileName) const;

    // Who runs a sequence zoom for a window (set by the sequence module).
    static void SetSequenceStarter(std::function<void(TfrmManderu*)> starter);

protected:
    TfrmManderu(QObject* source, const QString& formName);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormCloseQuery(bool& canClose);
    void SetDefaultView(TComplex bottomLeft, long double right, long double top);
    void MigrateTo(TfrmJulia* julia);
    // The guard of the setters: refuses while a calculation runs.
    void CheckNotCalculating() const;
    // Why a busy window may not be destroyed (empty when it may).
    QString DestroyRefusal() const;

private:
    void Construct(QObject* source, const QString& formName);
    void BuildForm();
    void AllocValues();
    void UpdateMaxIter();
    void InvalidatePalette();
    void UpdateSelectionArea();

    void DeleteIfIdle();

    bool FPaintEnabled = true;
    bool FClosed = false;          // the close was accepted; the delete is on its way
    bool FDeleteWhenIdle = false;  // a delete came while threads ran
    mutable std::vector<uint32_t> FPalette;
};

// A calculation thread: computes the pixels of one horizontal band.
class TManderuThread : public TWorkerThread {
public:
    TManderuThread(bool createSuspended, TfrmManderu* owner);
    ~TManderuThread() override { --FLive; }
    static int LiveCount() { return FLive.load(); }  // objects not yet released

    int32_t FFirstRow = 0;
    int32_t FLastRow = -1;
    TfrmManderu* FOwner;
    std::atomic<int32_t> FProgress{0};

protected:
    void Execute() override;

    // The band loop, shared by every kind; Step maps a pixel's plane point to
    // its stored value.
    template <typename Step>
    void RunBand(Step step);

    // Progress report (waits for the main thread) and repaint request (does
    // not wait); virtual so that the band loop can be observed on its own.
    virtual void ReportProgress() { CallInMainThread(); }
    virtual void RequestRepaint() { RequestInMainThread(); }
    void ServeCall() override;
    void ServeRequest() override;

private:
    static inline std::atomic<int> FLive{0};
};

template <typename Step>
void TManderuThread::RunBand(Step step)
{
    TfrmManderu* o = FOwner;
    const int32_t w = o->FCalcWidth;
    const int32_t h = o->FCalcHeight;
    TBandMapper map(o->View(), w, h, FFirstRow, FLastRow);
    uint32_t* cells = o->ValueCells();
    for (int32_t x = 0; x < w; ++x) {
        map.SetColumn(x);
        for (int32_t y = FFirstRow; y <= FLastRow; ++y) {
            const uint32_t v = step(map.Point(y));
            std::atomic_ref<uint32_t>(cells[int64_t(y) * w + x]).store(v, std::memory_order_relaxed);
            if (Terminated()) return;
        }
        const int32_t p = static_cast<int32_t>((int64_t(x) * 100) / w);
        if (p != FProgress.load(std::memory_order_relaxed)) {
            FProgress.store(p, std::memory_order_relaxed);
            ReportProgress();
            if (p % 10 == 0) RequestRepaint();
        }
    }
    FProgress.store(100, std::memory_order_relaxed);
    ReportProgress();
    RequestRepaint();
}

// The paint thread: paces a paint pass, at most 10 rows per main-thread call.
class TPaintThread : public TWorkerThread {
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
