#include "image/FractalImage.h"
#include "image/ViewDepth.h"

#include <new>

#include "base/Error.h"
#include "base/ImageFile.h"
#include "image/DeepJobBudget.h"
#include "image/KindThreads.h"

namespace {
TView Square(long double left, long double bottom, long double right, long double top)
{
    return TView{MakeComplex(left, bottom), MakeComplex(right, bottom), MakeComplex(left, top)};
}
}  // namespace

TFractalImage::TFractalImage(TViewKind kind, QObject* parent)
    : QObject(parent), FKind(kind), FView(DefaultView(kind)), FCalc(new TCalculation(this))
{
}

TFractalImage::~TFractalImage()
{
    // The owner never lets a running calculation go: its threads write
    // into these values.
    Q_ASSERT(!Running());
}

TView TFractalImage::DefaultView(TViewKind kind)
{
    switch (kind) {
    case TViewKind::Manderu: return Square(-2.2L, -1.35L, 0.5L, 1.35L);
    case TViewKind::Manderu2:
    case TViewKind::Manderu3: return Square(-1.35L, -1.35L, 1.35L, 1.35L);
    case TViewKind::Julia:
    case TViewKind::Julia2:
    case TViewKind::Julia3: return Square(-1.5L, -1.5L, 1.5L, 1.5L);
    }
    return Square(-2.2L, -1.35L, 0.5L, 1.35L);
}

void TFractalImage::SetWidth(int32_t w)
{
    FWidth = w;
    Allocate();
    UpdateMaxIter();
}

void TFractalImage::SetHeight(int32_t h)
{
    std::atomic_ref<int32_t>(FHeight).store(h, std::memory_order_relaxed);
    Allocate();
    UpdateMaxIter();
}

void TFractalImage::SetSize(int32_t w, int32_t h)
{
    SetWidth(w);
    SetHeight(h);
}

void TFractalImage::SetBottomLeft(TComplex corner)
{
    FView.BottomLeft = corner;
    UpdateMaxIter();
}

void TFractalImage::SetBottomRight(TComplex corner)
{
    FView.BottomRight = corner;
    UpdateMaxIter();
}

void TFractalImage::SetTopLeft(TComplex corner)
{
    FView.TopLeft = corner;
    UpdateMaxIter();
}

void TFractalImage::SetView(const TView& view)
{
    FView = view;
    UpdateMaxIter();
}

void TFractalImage::Allocate()
{
    FValues.reset();
    FValuesMemory.Release();
    if (FWidth == 0 || FHeight == 0) return;
    const int64_t count = int64_t(FWidth) * FHeight;
    if (FWidth < 0 || FHeight < 0 || count > (int64_t(1) << 32))
        throw EFractalError(QStringLiteral("画像の大きさ %1 × %2 は扱えません").arg(FWidth).arg(FHeight));
    const QString noMemory =
        QStringLiteral("メモリが足りません。%1 × %2 の画像を確保できません").arg(FWidth).arg(FHeight);
    // The values and the image painted from them, four bytes a pixel each.
    std::optional<TMemoryReservation> share = TMemoryReservation::Take(uint64_t(count) * 8);
    if (!share) throw EFractalError(noMemory);
    uint32_t* cells = new (std::nothrow) uint32_t[static_cast<size_t>(count)]();
    if (!cells) throw EFractalError(noMemory);
    FValues.reset(cells);
    FValuesMemory = std::move(*share);
}

void TFractalImage::UpdateMaxIter()
{
    FMaxIter = FFixedMaxIter > 0 ? FFixedMaxIter : ComputeMaxIter(FView, FWidth, FHeight);
}

void TFractalImage::SetFixedMaxIter(int32_t limit)
{
    FFixedMaxIter = limit;
    UpdateMaxIter();
}

void TFractalImage::SetDeepView(const TDeepView& view)
{
    if (!HasDeepViews(FKind)) throw EFractalError(QString::fromUtf8(kNoDeepJulia));
    FDeep = std::make_unique<TDeepView>(view);
    SetView(view.Offsets);
}

std::shared_ptr<const TDeepJob> TFractalImage::PrepareDeep(const std::function<bool(int64_t)>& progress) const
{
    return PrepareDeepJobInBudget(*FDeep, FWidth, FHeight, FMaxIter, KindPower(FKind), progress);
}

void TFractalImage::StartDeep(int32_t threadCount, std::shared_ptr<const TDeepJob> deep)
{
    if (FCalc->Running() || !deep) return;
    TCalcJob job;
    job.View = FView;
    job.Width = FWidth;
    job.Height = FHeight;
    job.MaxIter = FMaxIter;
    job.Cells = FValues.get();
    job.Deep = std::move(deep);
    FCalc->Start(job, threadCount, [] { return new TDeepThread(true); });
}

long double TFractalImage::Value(int32_t x, int32_t y) const
{
    return std::atomic_ref<uint32_t>(FValues[int64_t(y) * FWidth + x]).load(std::memory_order_relaxed);
}

void TFractalImage::SetValue(int32_t x, int32_t y, long double value)
{
    std::atomic_ref<uint32_t>(FValues[int64_t(y) * FWidth + x])
        .store(static_cast<uint32_t>(value), std::memory_order_relaxed);
}

TComplex TFractalImage::PixelToPlane(long double x, long double y) const
{
    return PixelToPlaneOf(FView, FWidth, FHeight, x, y);
}

TComplex TFractalImage::PlanePoint(long double x, long double y) const
{
    const TComplex p = PixelToPlane(x, y);
    if (!FDeep) return p;
    return CAdd(MakeComplex(FDeep->CentreRe.ToLongDouble(), FDeep->CentreIm.ToLongDouble()), p);
}

void TFractalImage::Start(int32_t threadCount, const TCalculation::TThreadFactory& newThread)
{
    if (FCalc->Running()) return;
    TCalcJob job;
    job.View = FView;
    job.Width = FWidth;
    job.Height = FHeight;
    job.MaxIter = FMaxIter;
    job.JuliaC = IsJuliaKind(FKind) ? FJuliaC : MakeComplex(0.0L, 0.0L);
    job.Cells = FValues.get();
    const TViewKind kind = FKind;
    FCalc->Start(
        job, threadCount, newThread ? newThread : [kind] { return NewKindThread(kind); });
}

void TFractalImage::RenderRows(QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow) const
{
    if (!FValues) return;
    PaintCounts(FValues.get(), FWidth, FHeight, Deep(), FPalette, canvas, left, top, firstRow, lastRow);
}

QImage TFractalImage::Picture(TMemoryReservation* memory) const
{
    QImage picture = AllocateImage(FWidth, FHeight, memory);
    picture.fill(Qt::black);
    RenderTo(picture, 0, 0);
    return picture;
}
