/*
 * Holds one fractal picture: kind, view, size, colours and a grid of 32-bit escape counts that
 * calculation threads fill and rendering turns into pixels. Size and view setters end in
 * UpdateMaxIter; the size setters also replace the grid with a zeroed one, so the size must not
 * change while threads write into it. Start and StartDeep lend the grid to the calculation, the
 * latter together with a job from PrepareDeep. Render reads the same cells, possibly during the
 * run, through a palette built on demand. Saved and FromSaved convert the image to and from a view
 * record, which is stored as text inside a PNG.
 */
#include "fractal/FractalImage.h"
#include "fractal/ViewDepth.h"

#include <algorithm>
#include <new>

#include "common/Error.h"
#include "common/ImageFile.h"
#include "fractal/DeepJobBudget.h"
#include "fractal/KindThreads.h"

namespace {
// TColor keeps red in its low byte and the pixel wants it third, so red and blue change places and
// alpha becomes 255: 0xFF8040 turns into 0xFF4080FF.
inline uint32_t ToQRgb(TColor c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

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

void TFractalImage::SetRed(const TColorChannel& channel)
{
    FChannels.Red = channel;
    // Entries are made from the channels, so a change empties the palette and PaletteUpTo makes
    // them afresh when next asked.
    FPalette.clear();
}

void TFractalImage::SetGreen(const TColorChannel& channel)
{
    FChannels.Green = channel;
    FPalette.clear();
}

void TFractalImage::SetBlue(const TColorChannel& channel)
{
    FChannels.Blue = channel;
    FPalette.clear();
}

void TFractalImage::Allocate()
{
    // The old grid and its reservation go first, so the new size is not charged on top of them;
    // after a throw there is no grid, and RenderRows draws nothing.
    FValues.reset();
    FValuesMemory.Release();
    if (FWidth == 0 || FHeight == 0) return;
    // Widened before multiplying: 65536 × 65536 is 2^32, past 32 bits yet just accepted by the
    // check below.
    const int64_t count = int64_t(FWidth) * FHeight;
    if (FWidth < 0 || FHeight < 0 || count > (int64_t(1) << 32))
        throw EFractalError(QStringLiteral("画像の大きさ %1 × %2 は扱えません").arg(FWidth).arg(FHeight));
    const QString noMemory =
        QStringLiteral("メモリが足りません。%1 × %2 の画像を確保できません").arg(FWidth).arg(FHeight);
    // The values and the image painted from them, four bytes a pixel each.
    std::optional<TMemoryReservation> share = TMemoryReservation::Take(uint64_t(count) * 8);
    if (!share) throw EFractalError(noMemory);
    // The closing parentheses zero the cells, so a pixel not yet calculated reads like one that
    // never escaped.
    uint32_t* cells = new (std::nothrow) uint32_t[static_cast<size_t>(count)]();
    if (!cells) throw EFractalError(noMemory);
    FValues.reset(cells);
    FValuesMemory = std::move(*share);
}

void TFractalImage::UpdateMaxIter()
{
    // A fixed limit above 0 wins; otherwise the limit follows the view and size, which is why
    // their setters come here.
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
    // FView now holds offsets from the deep centre, not plane coordinates; PlanePoint adds the
    // centre back. A later SetView alone leaves FDeep in place.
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
    // Borrowed: the grid must stay allocated at this size until the calculation has ended.
    job.Cells = FValues.get();
    job.Deep = std::move(deep);
    FCalc->Start(job, threadCount, [] { return new TDeepThread(true); });
}

long double TFractalImage::Value(int32_t x, int32_t y) const
{
    // Rows lie one after another: at width 1200, x = 5 and y = 2 give cell 2405. Neither
    // coordinate is checked. The atomic load allows reading while threads write.
    return std::atomic_ref<uint32_t>(FValues[int64_t(y) * FWidth + x]).load(std::memory_order_relaxed);
}

void TFractalImage::SetValue(int32_t x, int32_t y, long double value)
{
    // The fraction is cut off, 7.9 becoming 7, and the value must lie in the unsigned 32-bit
    // range.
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
    // The sum is rounded to long double, so at great depth neighbouring pixels may give the same
    // point.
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

const uint32_t* TFractalImage::Palette() const { return PaletteUpTo(65535); }

// Extends the palette only as far as asked: with 500 entries present, a top of 999 makes 500 to
// 999. Growing may move the storage, so an earlier pointer must not be used after a later call or
// a channel change.
const uint32_t* TFractalImage::PaletteUpTo(uint32_t top) const
{
    // Each colour costs a logarithm and up to three sines: a deep limit
    // needs a few thousand, never all 65536 at once.
    const size_t need = size_t(std::min<uint32_t>(top, 65535)) + 1;
    if (FPalette.size() < need) {
        const size_t from = FPalette.size();
        FPalette.resize(need);
        for (size_t v = from; v < need; ++v) FPalette[v] = ToQRgb(ValueToColorOf(FChannels, uint32_t(v)));
    }
    return FPalette.data();
}

namespace {
// The palette entry of a count: 80-bit counts wrap at 65536 as they always
// have; deep counts go past it and keep the last colour (the level is at
// its top long before).
template <bool Deep>
inline uint32_t PaletteIndex(const uint32_t& cell)
{
    const uint32_t v = std::atomic_ref<const uint32_t>(cell).load(std::memory_order_relaxed);
    // A count of 70000 gives 65535 in a deep image but 70000 - 65536 = 4464 otherwise.
    if constexpr (Deep) return std::min(v, 65535u);
    else return v & 0xFFFFu;
}
}  // namespace

// Works in two passes: the first finds the largest palette index in the clipped rows, so that the
// palette is usually grown once before the second writes pixels.
template <bool Deep>
void TFractalImage::Render(QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow) const
{
    // lastRow is included, hence the + 1. The clipping keeps both the cell index and the canvas
    // row in range, and an empty result skips both loops.
    const QRect target = QRect(left, top + firstRow, FWidth, lastRow - firstRow + 1)
                             .intersected(QRect(left, top, FWidth, FHeight))
                             .intersected(canvas.rect());
    uint32_t largest = 0;
    for (int32_t y = target.top(); y <= target.bottom(); ++y) {
        const uint32_t* src = FValues.get() + int64_t(y - top) * FWidth;
        for (int32_t x = target.left(); x <= target.right(); ++x)
            largest = std::max(largest, PaletteIndex<Deep>(src[x - left]));
    }
    const uint32_t* palette = PaletteUpTo(largest);
    uint32_t made = largest;  // entries 0..made exist
    for (int32_t y = target.top(); y <= target.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
        const uint32_t* src = FValues.get() + int64_t(y - top) * FWidth;
        for (int32_t x = target.left(); x <= target.right(); ++x) {
            // The threads may still be writing: a value can have grown since the scan.
            const uint32_t i = PaletteIndex<Deep>(src[x - left]);
            if (i > made) {
                palette = PaletteUpTo(i);
                made = i;
            }
            line[x] = palette[i];
        }
    }
}

void TFractalImage::RenderRows(QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow) const
{
    if (!FValues) return;
    if (Deep()) Render<true>(canvas, left, top, firstRow, lastRow);
    else Render<false>(canvas, left, top, firstRow, lastRow);
}

QImage TFractalImage::Picture(TMemoryReservation* memory) const
{
    QImage picture = AllocateImage(FWidth, FHeight, memory);
    picture.fill(Qt::black);
    RenderTo(picture, 0, 0);
    return picture;
}

TSavedView TFractalImage::Saved(int32_t threads, const TSelection* selection) const
{
    TSavedView v;
    v.Kind = FKind;
    v.Width = FWidth;
    v.Height = FHeight;
    v.Threads = threads;
    v.View = FView;
    v.JuliaC = IsJuliaKind(FKind) ? FJuliaC : MakeComplex(0.0L, 0.0L);
    v.Red = FChannels.Red;
    v.Green = FChannels.Green;
    v.Blue = FChannels.Blue;
    v.MaxIter = FMaxIter;
    if (selection && selection->Size > 0.0L) {
        v.HasSelection = true;
        v.Selection = *selection;
    }
    if (FDeep) {
        v.Deep = true;
        // Kept as text, because a long double could not hold all the digits of a deep centre.
        v.CentreRe = FDeep->CentreRe.ToDecimal();
        v.CentreIm = FDeep->CentreIm.ToDecimal();
    }
    return v;
}

void TFractalImage::SavePng(const QString& fileName, const TSavedView& view) const
{
    // Declared before the picture, so it is destroyed after it and the reservation covers the
    // pixels for their whole life.
    TMemoryReservation memory;
    const QImage picture = Picture(&memory);
    ::SavePng(picture, fileName, {{QString::fromLatin1(kSavedViewKey), SavedViewText(view)}});
}

std::unique_ptr<TFractalImage> TFractalImage::FromSaved(const TSavedView& v, QObject* parent)
{
    if (v.Deep) {
        if (const QString refusal = DeepMemoryRefusal(v.MaxIter); !refusal.isEmpty()) throw EFractalError(refusal);
    }
    auto image = std::make_unique<TFractalImage>(v.Kind, parent);
    image->SetSize(v.Width, v.Height);
    if (v.Deep) {
        // The limit travels with a deep view.
        image->SetFixedMaxIter(v.MaxIter);
        image->SetDeepView(DeepViewOf(v));
    } else {
        // A plain view's limit is worked out again from view and size; the saved MaxIter is not
        // applied.
        image->SetView(v.View);
    }
    image->SetJuliaC(v.JuliaC);
    image->SetRed(v.Red);
    image->SetGreen(v.Green);
    image->SetBlue(v.Blue);
    return image;
}

TDeepView DeepViewOf(const TSavedView& v)
{
    // Read at the precision the width gives, as it was written: saving the
    // view again writes the same text.
    TDeepView deep;
    std::string error;
    if (!DeepCentreFromText(v.CentreRe, v.CentreIm, v.View, deep, error))
        throw EFractalError(QStringLiteral("ビューの中心が読めません: ") + QString::fromStdString(error));
    return deep;
}

QString SavedViewText(const TSavedView& view) { return QString::fromStdString(WriteSavedView(view)); }

TSavedView ReadSavedView(const QString& fileName)
{
    const QString prefix = QStringLiteral("'%1' からビューを開けません: ").arg(fileName);
    // Only the text: the image is never decoded, however large it says it is.
    const QString text = ReadPngText(fileName, QString::fromLatin1(kSavedViewKey), prefix);
    // Empty text is reported separately from text that does not parse, each after the prefix
    // naming the file.
    if (text.isEmpty()) throw EFractalError(prefix + QStringLiteral("この PNG にはビューの情報がありません"));
    TSavedView view;
    std::string error;
    if (!ParseSavedView(text.toStdString(), view, error)) throw EFractalError(prefix + QString::fromStdString(error));
    return view;
}
