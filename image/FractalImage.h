#pragma once
// What an image is, without any window: its kind, size, view, iteration
// limit, Julia constant, escape values and colour channels. It computes its
// values with a TCalculation; its TPalette colours them (Palette.h), and
// ImageSaving.h saves and reopens it as a PNG that carries its view. The
// fractal window owns one and shows it; the command-line renderer uses one on
// its own. Qt Core and Gui only.

#include <QImage>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "base/Memory.h"
#include "core/ColorChannel.h"
#include "core/View.h"
#include "deep/DeepImage.h"
#include "deep/DeepRound.h"
#include "image/Calculation.h"
#include "image/Palette.h"
#include "image/SavedView.h"

class TFractalImage : public QObject {
    Q_OBJECT
public:
    // An image of the kind with its default view, no pixels yet.
    explicit TFractalImage(TViewKind kind, QObject* parent = nullptr);
    ~TFractalImage() override;

    // The default view of a kind: the whole set.
    static TView DefaultView(TViewKind kind);

    TViewKind Kind() const { return FKind; }
    const int32_t& Width() const { return FWidth; }
    const int32_t& Height() const { return FHeight; }
    // The height as a thread reads it while the main thread may set it.
    int32_t HeightRelaxed() const
    {
        return std::atomic_ref<int32_t>(const_cast<int32_t&>(FHeight)).load(std::memory_order_relaxed);
    }
    const TView& View() const { return FView; }
    const TComplex& JuliaC() const { return FJuliaC; }
    // Follows from the view and the size (ComputeMaxIter).
    const int32_t& MaxIter() const { return FMaxIter; }
    const TChannels& Channels() const { return FPalette.Channels(); }

    // The size allocates zeroed values with their share of the memory
    // budget, 8 bytes a pixel (the values and an image painted from them);
    // throws EFractalError with a Japanese message when they do not fit.
    void SetWidth(int32_t w);
    void SetHeight(int32_t h);
    void SetSize(int32_t w, int32_t h);
    // n x n samples a pixel (1 to kMaxSamples), on a fixed pattern about
    // each pixel's point: the values hold every sample, row by row of the
    // sample grid (SampleWidth() x SampleHeight()), and the pictures
    // average their colours in linear light. Reallocates the values.
    void SetSamples(int32_t n);
    int32_t Samples() const { return FSamples; }
    int32_t SampleWidth() const { return FWidth * FSamples; }
    int32_t SampleHeight() const { return FHeight * FSamples; }
    int64_t SampleCount() const { return int64_t(SampleWidth()) * SampleHeight(); }
    // The view the sample grid is computed for: the image's own shifted by
    // (n - 1) / 2n of a pixel, so that each pixel's samples lie about its
    // point (the image's own for one sample).
    TView SampleView() const;
    void SetBottomLeft(TComplex corner);
    void SetBottomRight(TComplex corner);
    void SetTopLeft(TComplex corner);
    void SetView(const TView& view);
    void SetJuliaC(TComplex c) { FJuliaC = c; }
    void SetRed(const TColorChannel& channel) { FPalette.SetRed(channel); }
    void SetGreen(const TColorChannel& channel) { FPalette.SetGreen(channel); }
    void SetBlue(const TColorChannel& channel) { FPalette.SetBlue(channel); }
    // How counts become levels. A Fit mapping is made again from the
    // values (RefitLevels). Smoothing takes effect with the next
    // calculation when the values have no smooth parts yet.
    const TColoring& Coloring() const { return FPalette.Coloring(); }
    void SetColoring(const TColoring& coloring);
    const TLevelMap& Levels() const { return FPalette.Levels(); }
    // The Fit mapping made from the values as they are now.
    void RefitLevels();
    // Smooth parts computed whatever the coloring (raw counts written out).
    void SetKeepSmooth(bool keep) { FKeepSmooth = keep; }
    // Distance estimates computed with the values (a deep image's next run:
    // the pixels are then followed in the 80-bit loop).
    void SetKeepDistance(bool keep);
    // The directed estimates in pixels, two floats a sample (x, y), row by
    // row of the sample grid; none until a deep run has made them.
    const float* Distances() const { return FDistanceValid ? FDistance.get() : nullptr; }
    // Shaded colours (TShading) need them: computed with the values, as
    // the smooth parts are, the first run after the shading is turned on.
    bool HasDistance() const { return FDistanceValid; }
    // Whether the values carry smooth parts.
    bool HasSmooth() const { return FSmoothValid && FSmooth; }
    // What the smooth count adds to each value, row by row; none until a
    // calculation has made them.
    const float* SmoothParts() const { return FSmooth.get(); }

    // The escape counts of the samples, row by row of the sample grid; none
    // while the size is 0. Value and SetValue take sample coordinates.
    uint32_t* Cells() const { return FValues.get(); }
    long double Value(int32_t x, int32_t y) const;
    void SetValue(int32_t x, int32_t y, long double value);
    TComplex PixelToPlane(long double x, long double y) const;
    // The plane point of a pixel to 80 bits: a deep image's offset added to
    // its centre (what the pointer readout and a Julia constant need).
    TComplex PlanePoint(long double x, long double y) const;

    // Computes the values with threadCount band threads (of the kind, or
    // from newThread); does nothing while running. The calculation's
    // signals say how it goes and when it has ended.
    void Start(int32_t threadCount, const TCalculation::TThreadFactory& newThread = {});
    void Stop() { FCalc->Stop(); }
    bool Running() const { return FCalc->Running(); }
    TCalculation* Calculation() const { return FCalc; }

    // The colour of every escape value 0..65535, as QRgb.
    const uint32_t* Palette() const { return FPalette.All(); }
    // The same, made at least up to the value top (the rest may be missing).
    const uint32_t* PaletteUpTo(uint32_t top) const { return FPalette.UpTo(top); }
    // Draws the values through the channels, pixel (x, y) to (left + x, top + y).
    void RenderTo(QImage& canvas, int left, int top) const { RenderRows(canvas, left, top, 0, FHeight - 1); }
    // The same for the rows firstRow to lastRow only.
    void RenderRows(QImage& canvas, int left, int top, int32_t firstRow, int32_t lastRow) const;
    // The coloured image; its share of the budget goes to `memory`.
    QImage Picture(TMemoryReservation* memory = nullptr) const;

    // Saving and reopening: defined in ImageSaving.cpp.
    // The view text of this image (threads and selection as given).
    TSavedView Saved(int32_t threads, const TSelection* selection = nullptr) const;
    // Writes the coloured image as PNG through a temporary file, carrying
    // the view text and any more texts; throws EFractalError with a
    // Japanese message.
    void SavePng(const QString& fileName, const TSavedView& view,
                 const QList<QPair<QString, QString>>& moreTexts = {}) const;

    // An image of the saved kind, size, view, constant and channels (a
    // deep one for a deep view, with its limit). Throws EFractalError.
    static std::unique_ptr<TFractalImage> FromSaved(const TSavedView& view, QObject* parent = nullptr);

    // Deep images: the view is a centre in MPFR with the corners as offsets
    // from it; View() then holds the offsets. The Mandelbrot kinds only.
    bool Deep() const { return FDeep != nullptr; }
    const TDeepView* DeepView() const { return FDeep.get(); }
    // The deep view the sample grid is computed for (SampleView's offsets).
    TDeepView SampleDeepView() const;
    void SetDeepView(const TDeepView& view);
    // An 80-bit view again, with the rule's limit (a deep image zoomed out
    // to where 80 bits suffice).
    void SetPlainView(const TView& view);
    // A limit of the image's own instead of the rule's (0: the rule again).
    void SetFixedMaxIter(int32_t limit);
    // A deep image computed again as it was: in the rounds whose limits
    // are given (see TSavedView::Rounds), or at maxIter alone when there
    // are none. A new view forgets them.
    void SetDeepLimit(int32_t maxIter, std::vector<int32_t> rounds);
    // The limits of the rounds the values went through, or those still to
    // go through when they follow given ones; empty for a single round.
    std::vector<int32_t> LimitRounds() const;

    // The limit that finds itself (deep images): after each complete run,
    // NextAutoLimit() says whether to go on and to which limit, within the
    // cap and the memory budget. A run with a higher limit goes on with
    // the pixels the last complete run left at its limit, from where they
    // stood, rather than starting over.
    void SetAutoLimit(bool on, int32_t cap = kAutoLimitCap);
    bool AutoLimit() const { return FAutoLimit; }
    static constexpr int32_t kAutoLimitCap = 1 << 24;
    int32_t NextAutoLimit() const;
    // The limit a deeper view of this one starts from: this image's, unless
    // its last doubling let too few pixels escape (the rest lie inside the
    // set), then the one before it. Starting from the doubled limit would
    // double again at every zoom of a view with interior, as the views of a
    // Julia set near its boundary have everywhere.
    int32_t LimitForDeeper() const;
    // Pixels the last complete deep run left at its limit, and whether the
    // next run carries on with them.
    int64_t PixelsAtLimit() const { return FPendingValid ? int64_t(FPending.size()) : -1; }
    bool Continues() const;
    // Back to the limit the values were computed with, when a run meant
    // to carry them on further never started.
    void KeepValuesLimit()
    {
        if (Continues()) SetFixedMaxIter(FPendingLimit);
    }
    // The reference the next deep run must use to carry on; none when it
    // starts afresh.
    std::optional<TComplex> ContinuedReference() const;
    // The reference orbit and table a deep image's threads share; nullptr
    // when `progress` asked to stop. Start() then takes it.
    // What its deep views iterate.
    TDeepFormula DeepFormula() const;
    std::shared_ptr<const TDeepJob> PrepareDeep(const std::function<bool(int64_t)>& progress = {}) const;
    // Where PrepareDeep takes its orbits from (the frames of a zoom share one).
    void SetOrbitCache(std::shared_ptr<TOrbitCache> orbits) { FOrbits = std::move(orbits); }
    void StartDeep(int32_t threadCount, std::shared_ptr<const TDeepJob> job);

private:
    void Allocate();
    void UpdateMaxIter();
    float* SmoothForRun();
    void ForgetPending();
    void RunEnded();

    TViewKind FKind;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FSamples = 1;
    TView FView;
    TComplex FJuliaC{0.0L, 0.0L};
    int32_t FMaxIter = 255;  // until a size or a corner is set
    TPalette FPalette;
    std::unique_ptr<uint32_t[]> FValues;  // whole escape counts
    TMemoryReservation FValuesMemory;     // their share of the memory budget
    TCalculation* FCalc;
    std::unique_ptr<TDeepView> FDeep;
    std::shared_ptr<TOrbitCache> FOrbits;
    int32_t FFixedMaxIter = 0;

    std::unique_ptr<float[]> FSmooth;  // allocated by the first run that asks
    TMemoryReservation FSmoothMemory;
    bool FSmoothValid = false;
    bool FKeepSmooth = false;
    std::unique_ptr<float[]> FDistance;  // allocated by the first deep run that asks
    TMemoryReservation FDistanceMemory;
    bool FDistanceValid = false;
    bool FKeepDistance = false;
    float* DistanceForRun();
    // `count` zeroed floats in `parts` with their share of the budget;
    // throws EFractalError when they do not fit.
    void AllocateFloats(int64_t count, std::unique_ptr<float[]>& parts, TMemoryReservation& memory) const;

    // Deep runs: the pixels the last complete one left at its limit.
    bool FAutoLimit = false;
    int32_t FAutoCap = kAutoLimitCap;
    std::shared_ptr<TDeepRound> FRound;  // the running one's
    int64_t FRoundPixels = 0;            // how many it runs
    TComplex FRoundReference{0.0L, 0.0L};
    std::vector<TPendingPixel> FPending;
    TMemoryReservation FPendingMemory;  // the pending pixels, or those a round carries on with
    TMemoryReservation FRoundMemory;    // those a round carrying on leaves again
    bool FPendingValid = false;
    int32_t FPendingLimit = 0;
    TComplex FPendingReference{0.0L, 0.0L};
    int64_t FLastRan = 0;
    bool FFirstRound = true;
    int32_t FLimitBefore = 0;      // the limit of the round the running one carries on from
    std::vector<int32_t> FRounds;  // the limits of the rounds the values went through
    std::vector<int32_t> FPlan;    // the rounds given to go through again
    bool FollowsPlan() const;
};
