/*
 * Holds a fractal image's escape counts with their optional smooth parts and distance estimates,
 * starts the calculation that fills them and paints them onto a canvas. Changing the size or
 * sampling replaces the buffers, and changing the view recomputes the iteration limit. A deep
 * image is computed in rounds: StartDeep hands the pixels left at the last limit to a new round,
 * RunEnded takes back those still left, and NextAutoLimit proposes the limit to go on with. The
 * left pixels are valid only for the view, reference and kinds of buffers they were computed with,
 * so setters that change these drop them. Every large buffer is paired with a memory reservation
 * that is released or replaced along with it.
 */
#include "image/FractalImage.h"
#include "image/ViewDepth.h"

#include <algorithm>
#include <new>

#include "base/Error.h"
#include "base/ImageFile.h"
#include "core/LinearLight.h"
#include "core/Shading.h"
#include "image/DeepJobBudget.h"
#include "image/KindThreads.h"
#include "base/Translation.h"

namespace {
// An upright rectangle given by three corners; the fourth follows from them.
TView Square(long double left, long double bottom, long double right, long double top)
{
    return TView{MakeComplex(left, bottom), MakeComplex(right, bottom), MakeComplex(left, top)};
}
}  // namespace

TFractalImage::TFractalImage(TViewKind kind, QObject* parent)
    : QObject(parent), FKind(kind), FView(DefaultView(kind)), FCalc(new TCalculation(this))
{
    // Connected first, so that whoever listens to the calculation after it
    // finds the run's pixels and levels in place.
    connect(FCalc, &TCalculation::finished, this, [this] { RunEnded(); });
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

void TFractalImage::SetSamples(int32_t n)
{
    // The iteration limit stays as it is, since it is worked out from the size in pixels and not
    // in samples.
    FSamples = std::clamp(n, 1, kMaxSamples);
    Allocate();
}

TView TFractalImage::SampleView() const
{
    if (FSamples == 1) return FView;
    // Columns run right and rows down: the grid's first sample of a pixel
    // lies (n - 1) / 2n of a pixel left of and above the pixel's point.
    const long double k = static_cast<long double>(FSamples - 1) / static_cast<long double>(2 * FSamples);
    const TViewDelta d = ViewDelta(FView);
    const long double W = FWidth, H = FHeight;
    // Both steps are taken as vectors, so the shift also holds for a rotated view.
    const TComplex shift{-(d.dx.Re * k) / W + (d.dy.Re * k) / H, -(d.dx.Im * k) / W + (d.dy.Im * k) / H};
    return TView{CAdd(FView.BottomLeft, shift), CAdd(FView.BottomRight, shift), CAdd(FView.TopLeft, shift)};
}

void TFractalImage::SetBottomLeft(TComplex corner)
{
    // The states of left pixels belong to points of the old view and cannot be carried on at new
    // ones.
    ForgetPending();
    FView.BottomLeft = corner;
    UpdateMaxIter();
}

void TFractalImage::SetBottomRight(TComplex corner)
{
    ForgetPending();
    FView.BottomRight = corner;
    UpdateMaxIter();
}

void TFractalImage::SetTopLeft(TComplex corner)
{
    ForgetPending();
    FView.TopLeft = corner;
    UpdateMaxIter();
}

void TFractalImage::SetView(const TView& view)
{
    ForgetPending();
    // A planned series of limits belongs to one view. SetDeepLimit therefore has to come after
    // SetView or SetDeepView, or its plan is lost here.
    FPlan.clear();
    FRounds.clear();
    FView = view;
    UpdateMaxIter();
}

void TFractalImage::Allocate()
{
    // Everything old is let go before anything new is reserved, so the old and new buffers never
    // count against the budget together. The smooth parts and estimates are made again by the next
    // run that wants them.
    ForgetPending();
    FValues.reset();
    FValuesMemory.Release();
    FSmooth.reset();
    FSmoothMemory.Release();
    FSmoothValid = false;
    FDistance.reset();
    FDistanceMemory.Release();
    FDistanceValid = false;
    // An image without area has no buffers, and FValues stays null; painting and refitting test
    // for that.
    if (FWidth == 0 || FHeight == 0) return;
    const int64_t pixels = int64_t(FWidth) * FHeight, count = pixels * FSamples * FSamples;
    // The sides are tested on their own because two negative ones give a positive product. Up to
    // 2^32 samples are accepted, for example 65536 × 65536 with one sample a pixel.
    if (FWidth < 0 || FHeight < 0 || count > (int64_t(1) << 32))
        throw EFractalError(Tr("FractalImage", "画像の大きさ %1 × %2 は扱えません").arg(FWidth).arg(FHeight));
    const QString noMemory =
        FSamples == 1
            ? Tr("FractalImage", "メモリが足りません。%1 × %2 の画像を確保できません").arg(FWidth).arg(FHeight)
            : Tr("FractalImage", "メモリが足りません。%1 × %2 の画像の 1 画素 %3 × %3 のサンプルを確保できません")
                  .arg(FWidth)
                  .arg(FHeight)
                  .arg(FSamples);
    // The values, four bytes a sample, and the image painted from them,
    // four bytes a pixel.
    std::optional<TMemoryReservation> share = TMemoryReservation::Take(uint64_t(count) * 4 + uint64_t(pixels) * 4);
    if (!share) throw EFractalError(noMemory);
    // The trailing parentheses set every count to 0, so pixels not yet computed read as not
    // escaped.
    uint32_t* cells = new (std::nothrow) uint32_t[static_cast<size_t>(count)]();
    if (!cells) throw EFractalError(noMemory);
    FValues.reset(cells);
    // The reservation moves into the member only once the array exists; on a failure above, the
    // local one gives its share back.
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

void TFractalImage::SetDeepLimit(int32_t maxIter, std::vector<int32_t> rounds)
{
    // The first limit is read before the list is moved away. With rounds 1000, 2000, 4000 the
    // image starts at 1000, and NextAutoLimit supplies the others.
    SetFixedMaxIter(rounds.empty() ? maxIter : rounds.front());
    FPlan = std::move(rounds);
}

bool TFractalImage::FollowsPlan() const
{
    // True while the rounds run so far are the beginning of the plan: 1000, 2000 follows 1000,
    // 2000, 4000, but 1000, 3000 does not. The size test comes first because std::equal would
    // otherwise read past the end of the plan.
    return !FPlan.empty() && FRounds.size() <= FPlan.size() &&
           std::equal(FRounds.begin(), FRounds.end(), FPlan.begin());
}

std::vector<int32_t> TFractalImage::LimitRounds() const
{
    if (!FDeep) return {};
    // The whole plan is given even when its later rounds have not run; without one, a single round
    // is not worth naming and gives an empty list.
    if (FollowsPlan()) return FPlan;
    return FRounds.size() > 1 ? FRounds : std::vector<int32_t>{};
}

void TFractalImage::SetDeepView(const TDeepView& view)
{
    FDeep = std::make_unique<TDeepView>(view);
    SetView(view.Offsets);
}

void TFractalImage::SetPlainView(const TView& view)
{
    FDeep.reset();
    // The limit fixed for the deep view goes too, so that SetView computes one from the new view.
    FFixedMaxIter = 0;
    SetView(view);
}

TDeepFormula TFractalImage::DeepFormula() const { return DeepFormulaOf(FKind, FJuliaC); }

std::shared_ptr<const TDeepJob> TFractalImage::PrepareDeep(const std::function<bool(int64_t)>& progress) const
{
    // Left pixels are states relative to one reference orbit. When they are to be carried on, the
    // new job has to use the same reference, which StartDeep checks before it reuses them.
    const std::optional<TComplex> reference = ContinuedReference();
    return PrepareDeepJobInBudget(SampleDeepView(), SampleWidth(), SampleHeight(), FMaxIter, DeepFormula(), progress,
                                  reference ? &*reference : nullptr, FOrbits.get());
}

TDeepView TFractalImage::SampleDeepView() const
{
    TDeepView samples = *FDeep;
    samples.Offsets = SampleView();
    return samples;
}

void TFractalImage::StartDeep(int32_t threadCount, std::shared_ptr<const TDeepJob> deep)
{
    // A null job is what a stopped preparation returns; nothing is touched then. A running
    // calculation keeps its buffers and round.
    if (FCalc->Running() || !deep) return;
    TCalcJob job;
    job.View = SampleView();
    job.Width = SampleWidth();
    job.Height = SampleHeight();
    job.MaxIter = FMaxIter;
    job.Cells = FValues.get();
    // This and the next line can throw for lack of memory, so they come before any change to the
    // round.
    job.Smooth = SmoothForRun();
    job.Distance = DistanceForRun();
    // The reference is compared exactly, since it is the very value PrepareDeep passed on. The
    // job's limit has to match too, in case the image's limit changed after the job was prepared.
    const bool goOn = Continues() && deep->ReferenceOffset.Re == FPendingReference.Re &&
                      deep->ReferenceOffset.Im == FPendingReference.Im && deep->MaxIter == FMaxIter;
    FRound.reset();
    if (goOn) {
        // The pixels carried on with and those left again, at most as many.
        FRoundPixels = int64_t(FPending.size());
        // FPendingMemory already covers the pixels carried in; this second share covers those left
        // again. When it is refused, the run starts afresh below.
        if (std::optional<TMemoryReservation> more =
                TMemoryReservation::Take(uint64_t(FRoundPixels) * sizeof(TPendingPixel))) {
            FRoundMemory = std::move(*more);
            FRound = std::make_shared<TDeepRound>(std::move(FPending));
        }
    }
    // A fresh round may leave every sample, so it reserves for all of them. If that is refused as
    // well, FRound stays empty: the run still computes the image, but nothing can be carried on
    // from it.
    if (!FRound) {
        ForgetPending();
        FRoundPixels = SampleCount();
        if (std::optional<TMemoryReservation> share =
                TMemoryReservation::Take(uint64_t(FRoundPixels) * sizeof(TPendingPixel))) {
            FPendingMemory = std::move(*share);
            FRound = std::make_shared<TDeepRound>();
        }
    }
    FFirstRound = !FRound || FRound->Fresh();
    if (FFirstRound) FRounds.clear();
    FRounds.push_back(FMaxIter);
    // For LimitForDeeper: after rounds at 1000 and 2000 this is 1000, and during a first round it
    // is 0.
    FLimitBefore = FFirstRound ? 0 : FPendingLimit;
    ForgetPending();  // moved into the round, or forgotten above
    FRoundReference = deep->ReferenceOffset;
    job.Round = FRound;
    job.Deep = std::move(deep);
    FCalc->Start(job, threadCount, [] { return new TDeepThread(true); });
}

void TFractalImage::ForgetPending()
{
    FPending = {};
    FPendingValid = false;
    // While a round is under way its threads work in the reserved memory, so the reservations stay
    // until RunEnded has taken the round out of FRound.
    if (!FRound) {
        FPendingMemory.Release();
        FRoundMemory.Release();
    }
}

void TFractalImage::RunEnded()
{
    if (FRound) {
        // Moved out first, which leaves FRound empty, so that ForgetPending below really releases
        // the reservations.
        const std::shared_ptr<TDeepRound> round = std::move(FRound);
        // A stopped run left pixels unfinished: nothing to carry on from.
        if (round->Finished() == FRoundPixels) {
            FPending = round->TakeLeft();
            FPendingValid = true;
            FPendingLimit = FMaxIter;
            FPendingReference = FRoundReference;
            FLastRan = FRoundPixels;
            FRoundMemory.Release();
            // Reserved for the most that could be left, now cut to what was: with 1,000,000
            // samples and 20,000 left, room for 20,000 stays.
            FPendingMemory.ShrinkTo(uint64_t(FPending.size()) * sizeof(TPendingPixel));
        } else {
            ForgetPending();
        }
    }
    if (Coloring().Mode == TLevelMode::Fit) RefitLevels();
}

// The limit has to be higher than the one the pixels were left at; at the same or a lower one
// there is nothing to go on with.
bool TFractalImage::Continues() const { return FDeep && FPendingValid && FMaxIter > FPendingLimit; }

std::optional<TComplex> TFractalImage::ContinuedReference() const
{
    if (!Continues()) return std::nullopt;
    return FPendingReference;
}

void TFractalImage::SetAutoLimit(bool on, int32_t cap)
{
    FAutoLimit = on;
    FAutoCap = std::clamp(cap, 1, kMaxDeepIter);
}

int32_t TFractalImage::NextAutoLimit() const
{
    // 0 means that no further round is due. The left pixels have to come from a completed run at
    // the current limit, or their number says nothing about it.
    if (!FDeep || !FPendingValid || FPendingLimit != FMaxIter) return 0;
    int32_t next = 0;
    if (FollowsPlan()) {
        // Given rounds are gone through as they were, while pixels are left.
        if (FRounds.size() < FPlan.size() && !FPending.empty()) next = FPlan[FRounds.size()];
    } else if (FAutoLimit) {
        next = ::NextAutoLimit(TAutoLimitRule{}, FMaxIter, FAutoCap, SampleCount(), int64_t(FPending.size()));
    }
    // The budget caps it too: a limit whose reference does not fit is not tried.
    if (next > 0 && !DeepMemoryRefusal(next, IsJuliaKind(FKind)).isEmpty()) return 0;
    return next;
}

int32_t TFractalImage::LimitForDeeper() const
{
    if (!FAutoLimit || !FDeep || !FPendingValid || FPendingLimit != FMaxIter || FFirstRound || FLimitBefore <= 0)
        return FMaxIter;
    // Judged by how many pixels the last round ran and how many it left. If raising the limit from
    // 1000 to 2000 did not pay, a deeper view gets 1000. Without an earlier round to compare with,
    // the current limit is returned above.
    return DoublingPaid(TAutoLimitRule{}, FLastRan, int64_t(FPending.size())) ? FMaxIter : FLimitBefore;
}

void TFractalImage::SetColoring(const TColoring& coloring)
{
    // Smooth parts (or distance estimates) from one run and none from
    // another cannot be carried on together.
    if (coloring.Smooth != Coloring().Smooth || (!FKeepDistance && coloring.Shading.Any() != Coloring().Shading.Any()))
        ForgetPending();
    // Set only after the comparison above, which needs the colouring in force until now.
    FPalette.SetColoring(coloring);
    if (coloring.Mode == TLevelMode::Fit) RefitLevels();
}

void TFractalImage::RefitLevels()
{
    if (!FValues) return;
    // The smooth parts count only when the colouring asks for them and the last run stored them; a
    // kept buffer may be out of date.
    const float* smooth = Coloring().Smooth && HasSmooth() ? FSmooth.get() : nullptr;
    FPalette.SetLevels(FitLevelsOf(FValues.get(), smooth, SampleCount(), Coloring()));
}

void TFractalImage::AllocateFloats(int64_t count, std::unique_ptr<float[]>& parts, TMemoryReservation& memory) const
{
    std::optional<TMemoryReservation> share = TMemoryReservation::Take(uint64_t(count) * sizeof(float));
    // Zeroed like the counts. `parts` and `memory` change only after success, so a failure leaves
    // the caller's members as they were.
    float* made = share ? new (std::nothrow) float[static_cast<size_t>(count)]() : nullptr;
    if (!made)
        throw EFractalError(
            Tr("FractalImage", "メモリが足りません。%1 × %2 の画像を確保できません").arg(FWidth).arg(FHeight));
    parts.reset(made);
    memory = std::move(*share);
}

void TFractalImage::SetKeepDistance(bool keep)
{
    // Pixels left at a limit without their derivative cannot be carried on with one.
    if (keep != FKeepDistance) ForgetPending();
    FKeepDistance = keep;
}

float* TFractalImage::DistanceForRun()
{
    // Cleared first, so that an allocation that throws leaves no estimates marked as valid. An
    // existing buffer is used again; it holds two floats a sample.
    FDistanceValid = false;
    if ((!FKeepDistance && !Coloring().Shading.Any()) || !FValues) return nullptr;
    if (!FDistance) AllocateFloats(2 * SampleCount(), FDistance, FDistanceMemory);
    FDistanceValid = true;
    return FDistance.get();
}

float* TFractalImage::SmoothForRun()
{
    if (!Coloring().Smooth && !FKeepSmooth) {
        // The buffer itself stays for a later run, only its content stops counting.
        FSmoothValid = false;
        return nullptr;
    }
    if (!FSmooth && FValues) AllocateFloats(SampleCount(), FSmooth, FSmoothMemory);
    FSmoothValid = FSmooth != nullptr;
    return FSmooth.get();
}

long double TFractalImage::Value(int32_t x, int32_t y) const
{
    // x and y count samples, not pixels. The access is atomic because calculation threads may be
    // storing counts meanwhile.
    return std::atomic_ref<uint32_t>(FValues[int64_t(y) * SampleWidth() + x]).load(std::memory_order_relaxed);
}

void TFractalImage::SetValue(int32_t x, int32_t y, long double value)
{
    std::atomic_ref<uint32_t>(FValues[int64_t(y) * SampleWidth() + x])
        .store(static_cast<uint32_t>(value), std::memory_order_relaxed);
}

TComplex TFractalImage::PixelToPlane(long double x, long double y) const
{
    // For a deep image the view holds offsets from its centre, so this is an offset too;
    // PlanePoint adds the centre.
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
    // Tested before the buffers are prepared, because that changes the valid flags a running
    // calculation relies on.
    if (FCalc->Running()) return;
    TCalcJob job;
    job.View = SampleView();
    job.Width = SampleWidth();
    job.Height = SampleHeight();
    job.MaxIter = FMaxIter;
    job.JuliaC = IsJuliaKind(FKind) ? FJuliaC : MakeComplex(0.0L, 0.0L);
    job.Cells = FValues.get();
    job.Smooth = SmoothForRun();
    job.Distance = DistanceForRun();
    // The loop writes the estimates of escaped pixels alone.
    if (job.Distance) std::fill(job.Distance, job.Distance + 2 * SampleCount(), 0.0f);
    // Copied so that the factory captures the kind and not the image.
    const TViewKind kind = FKind;
    FCalc->Start(
        job, threadCount, newThread ? newThread : [kind] { return NewKindThread(kind); });
}

void TFractalImage::RenderRows(QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow) const
{
    if (!FValues) return;
    const float* smooth = HasSmooth() ? FSmooth.get() : nullptr;
    // Shaded by the distance estimates once they are there.
    const float* directed = Coloring().Shading.Any() ? Distances() : nullptr;
    const std::optional<TShadingLight> light =
        directed ? std::optional<TShadingLight>(TShadingLight(Coloring().Shading)) : std::nullopt;
    if (FSamples == 1) {
        // Painted first, as the shading below then changes the colours already on the canvas in
        // place.
        PaintCounts(FValues.get(), smooth, FWidth, FHeight, Deep(), FPalette, canvas, left, top, firstRow, lastRow);
        if (light)
            for (int32_t y = std::max(firstRow, 0); y <= std::min(lastRow, FHeight - 1); ++y) {
                const int32_t at = top + y;
                // Shading writes a full row straight into the canvas memory, so a row that does
                // not fit entirely is passed over.
                if (at < 0 || at >= canvas.height() || left < 0 || left + FWidth > canvas.width()) continue;
                light->Shade(reinterpret_cast<uint32_t*>(canvas.scanLine(at)) + left,
                             directed + 2 * int64_t(y) * FWidth, FWidth);
            }
        return;
    }
    // The samples of a few rows at a time coloured, then averaged.
    const int32_t n = FSamples;
    constexpr int32_t kRowsAtOnce = 16;
    // A strip of 16 pixel rows is used again and again, so that the coloured samples of the whole
    // image are never held at once.
    QImage samples(SampleWidth(), n * kRowsAtOnce, QImage::Format_RGB32);
    if (samples.isNull()) return;
    for (int32_t row = std::max(firstRow, 0); row <= std::min(lastRow, FHeight - 1); row += kRowsAtOnce) {
        const int32_t last = std::min({row + kRowsAtOnce - 1, lastRow, FHeight - 1});
        PaintCounts(FValues.get(), smooth, SampleWidth(), SampleHeight(), Deep(), FPalette, samples, 0, -n * row,
                    n * row, n * last + n - 1);
        if (light)
            for (int32_t r = n * row; r <= n * last + n - 1; ++r)
                light->Shade(reinterpret_cast<uint32_t*>(samples.scanLine(r - n * row)),
                             directed + 2 * int64_t(r) * SampleWidth(), SampleWidth());
        for (int32_t y = row; y <= last; ++y) {
            const int32_t at = top + y;
            if (at < 0 || at >= canvas.height() || left < 0 || left + FWidth > canvas.width()) continue;
            // Averages the n sample lines of one pixel row; the stride is given in pixels of four
            // bytes.
            AverageInLinearLight(reinterpret_cast<const uint32_t*>(samples.constScanLine(n * (y - row))),
                                 samples.bytesPerLine() / 4, n, FWidth,
                                 reinterpret_cast<uint32_t*>(canvas.scanLine(at)) + left);
        }
    }
}

QImage TFractalImage::Picture(TMemoryReservation* memory) const
{
    QImage picture = AllocateImage(FWidth, FHeight, memory);
    // RenderRows paints nothing while there are no values, and the new image's memory starts out
    // undefined.
    picture.fill(Qt::black);
    RenderTo(picture, 0, 0);
    return picture;
}
