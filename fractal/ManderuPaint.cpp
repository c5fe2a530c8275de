// Painting and image output of the fractal window.
#include <QPainter>
#include <algorithm>
#include <QPointer>
#include <QPushButton>

#include "base/ImageFile.h"
#include "fractal/Manderu.h"
#include "fractal/WindowView.h"
#include "widgets/Errors.h"
#include "widgets/FileDialog.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

namespace {
constexpr int kRowsPerBatch = 10;
}  // namespace

TColor TfrmManderu::ValueToColor(long double value) const { return ValueToColorOf(FImage.Channels(), value); }

const uint32_t* TfrmManderu::Palette() const { return FImage.Palette(); }

void TfrmManderu::PaintBox1Paint()
{
    if (!FImage.Cells() || !FPaintEnabled || !FLife.MayPaint()) return;
    if (FPaintThread) {
        FPaintThread->Restart();
        return;
    }
    FPaintThread = new TPaintThread(true, this);
    FLife.SetPainting(true);
    TPaintThread* thread = FPaintThread;
    connect(thread, &TWorkerThread::Ended, this, [this, thread] { Guarded([&] { PaintThreadDone(thread); }); });
    if (!thread->Resume()) {
        // No Ended() will come: the window is not painting after all, and
        // the next request tries again.
        delete thread;
        FPaintThread = nullptr;
        FLife.SetPainting(false);
        ShowError(Tr("ManderuPaint",
                     "システムが新しいスレッドを開始できないため、画像を描けませんでした。次の再描画でやり直します"));
    }
}

void TfrmManderu::PaintThreadDone(TPaintThread* thread)
{
    thread->Joined();
    // A restart that came after the pass had left its loop was never served.
    const bool missed = thread->FRestart.load(std::memory_order_relaxed);
    thread->deleteLater();
    if (FPaintThread == thread) {
        FPaintThread = nullptr;
        FLife.SetPainting(false);
    }
    if (FLife.CloseWhenIdle()) {
        if (FLife.ShouldCloseNow()) Close();
    } else if (missed) {
        PaintBox1Paint();
    }
}

void TfrmManderu::PaintRows(TPaintThread* thread)
{
    if (thread->FRestart.load(std::memory_order_relaxed)) return;
    if (!FImage.Cells()) {
        // The image was resized to nothing while painting: there is nothing
        // to paint, so the pass ends instead of asking again forever.
        thread->Terminate();
        return;
    }
    const int32_t first = thread->FRow.load(std::memory_order_relaxed);
    const int32_t row = std::max(first, std::min(first + kRowsPerBatch, FCalcHeight));
    ShowRows(first, row);
    thread->FRow.store(row, std::memory_order_relaxed);
}

void TfrmManderu::ShowRows(int32_t first, int32_t end)
{
    QImage& image = PaintBox1->Image();
    if (image.width() != FCalcWidth || image.height() != FCalcHeight) PaintBox1->SetImageSize(FCalcWidth, FCalcHeight);
    if (end <= first) return;
    // The image's own colouring, so that the screen shows what is saved.
    FImage.RenderRows(image, 0, 0, first, end - 1);
    PaintBox1->update(0, first, FCalcWidth, end - first);
}

void TfrmManderu::RenderTo(QImage& canvas, int left, int top) const { FImage.RenderTo(canvas, left, top); }

namespace {
enum TImageType { kBmp, kPng };
}  // namespace

// Only types that are really written, each as what its name says.
const QList<TFileType>& TfrmManderu::ImageFileTypes()
{
    static const QList<TFileType> types{BitmapFileType(kBmp), PngFileType(kPng)};
    return types;
}

void TfrmManderu::SaveImage(const QString& fileName, bool png)
{
    // A PNG also carries the view, so that it can be opened again.
    if (png) {
        FImage.SavePng(fileName, SavedViewOf(this));
    } else {
        TMemoryReservation memory;
        SaveBitmap(FImage.Picture(&memory), fileName);
    }
    FSaved = true;
}

QString TfrmManderu::UnsavedWork() const
{
    if (TaskRunning()) return Tr("ManderuPaint", "%1（%2）").arg(FBaseName, FTask->Doing());
    // A sequence's frame windows are its own business, not the user's.
    if (FSaved || !FPaintEnabled || !FImage.Cells() || FLife.Accepted()) return QString();
    return FBaseName;
}

void TfrmManderu::btnSaveClick()
{
    const QPointer<TfrmManderu> alive(this);
    const std::optional<TChosenFile> chosen =
        RunFileDialog(this, QStringLiteral("SavePictureDialog1"), QString(), ImageFileTypes(),
                      FBaseName + QStringLiteral(".bmp"), TFileAccess::Save);
    if (!alive || !chosen) return;  // the window may have closed itself meanwhile
    SaveImage(chosen->FileName, chosen->Type == kPng);
}

// ---------------------------------------------------------------- paint thread

TPaintThread::TPaintThread(bool, TfrmManderu* owner) : FOwner(owner) { ++FLive; }

void TPaintThread::Restart()
{
    FRow.store(0, std::memory_order_relaxed);
    FRestart.store(true, std::memory_order_relaxed);
}

void TPaintThread::Execute()
{
    FRow.store(0, std::memory_order_relaxed);
    TfrmManderu* owner = FOwner;
    while (FRow.load(std::memory_order_relaxed) < owner->Image().HeightRelaxed()) {
        if (Terminated()) return;
        if (FRestart.load(std::memory_order_relaxed)) {
            for (int i = 0; i < 20; ++i) {
                if (Terminated()) return;
                msleep(100);
            }
            FRestart.store(false, std::memory_order_relaxed);
        }
        CallInMainThread();
    }
}

void TPaintThread::ServeCall() { FOwner->PaintRows(this); }
