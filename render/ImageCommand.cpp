#include "render/Commands.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>

#include "base/FilePair.h"
#include "exr/RawCounts.h"
#include "image/FractalImage.h"
#include "image/TypedView.h"
#include "image/ViewSize.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/StopSignal.h"
#include "base/Translation.h"

namespace {
// The counts and smooth parts as OpenEXR, under the name given, with the
// view they are of and the renderer that made them in its header.
void WriteRaw(const TFractalImage& image, const TSavedView& saved, const QString& fileName, const QString& target)
{
    TRawCounts raw;
    raw.Texts = {{"spirelleView", WriteSavedView(saved)},
                 {"spirelleKind", ViewKindName(saved.Kind)},
                 {"spirelleMaxIter", std::to_string(saved.MaxIter)},
                 {"spirelleSamples", std::to_string(saved.Samples)},
                 {"spirelleVersion", std::string("spirelle-render ") + SPIRELLE_VERSION}};
    // Every sample: n x n of them for each pixel of the view.
    raw.Width = image.SampleWidth();
    raw.Height = image.SampleHeight();
    const int64_t pixels = int64_t(raw.Width) * raw.Height;
    raw.Counts.assign(image.Cells(), image.Cells() + pixels);
    if (image.HasSmooth()) raw.Smooth.assign(image.SmoothParts(), image.SmoothParts() + pixels);
    if (const float* distance = image.Distances()) raw.Distance.assign(distance, distance + 2 * pixels);
    std::string error;
    if (!WriteRawCounts(QFile::encodeName(fileName).toStdString(), raw, error)) {
        QFile::remove(fileName);
        throw EFractalError(Tr("ImageCommand", "'%1' を書けません: %2").arg(target, QString::fromStdString(error)));
    }
}

// The PNG and its raw counts as a pair: both written under temporary names,
// then renamed over their targets together, so a failure of either leaves
// both old files.
void SavePair(const TFractalImage& image, const TSavedView& saved, const QString& png, const QString& exr)
{
    const QString pngTemp = TemporaryBeside(png), exrTemp = TemporaryBeside(exr);
    image.SavePng(pngTemp, saved);
    try {
        WriteRaw(image, saved, exrTemp, exr);
    } catch (...) {
        QFile::remove(pngTemp);
        throw;
    }
    if (StopSignal()) {
        QFile::remove(pngTemp);
        QFile::remove(exrTemp);
        return;
    }
    ReplaceTogether({{pngTemp, png}, {exrTemp, exr}});
}
}  // namespace

int RenderImage(const TRenderArgs& a)
{
    const int threads = a.Threads ? a.Threads : DefaultThreads();
    TSavedView view;
    if (a.Typed) {
        std::string error;
        if (!TypedView(a.Kind, a.CentreRe, a.CentreIm, a.Centre, a.Width, a.SizeW ? a.SizeW : kDefaultTypedSize,
                       a.SizeH ? a.SizeH : kDefaultTypedSize, view, error))
            throw EUsageError(Native(error));
        view.JuliaC = a.JuliaC;
    } else {
        view = InputView(a.Input);
        if (a.SizeW && (a.SizeW != view.Width || a.SizeH != view.Height)) {
            ResizeView(view, a.SizeW, a.SizeH);
            view.HasSelection = false;  // its pixels belong to the old size
        }
    }
    view.Threads = threads;
    // The limit's range is the view's: deep views go far beyond 80-bit ones.
    const int32_t cap = view.Deep ? kMaxDeepIter : kMaxIterCap;
    if (a.MaxIter > cap)
        throw EUsageError(Tr("ImageCommand", "--max-iter %1 は 1 から %2 までの整数にしてください（%3のビュー）")
                              .arg(a.MaxIter)
                              .arg(cap)
                              .arg(view.Deep ? Tr("ImageCommand", "深い") : Tr("ImageCommand", "80 ビット")));
    if (a.MaxIter) view.MaxIter = a.MaxIter;
    else if (!view.Deep) view.MaxIter = ComputeMaxIter(view.View, view.Width, view.Height);
    if (a.AutoIter && !view.Deep)
        throw EUsageError(Tr("ImageCommand", "--max-iter auto は深いビューにだけ指定できます"));
    if (a.AutoIter || a.MaxIter) {
        // A limit of the user's own replaces the rounds a view was computed
        // in; finding it again starts where they started.
        if (a.AutoIter && !view.Rounds.empty()) view.MaxIter = view.Rounds.front();
        view.Rounds.clear();
        view.AutoLimit = a.AutoIter;
    }
    ApplyColoring(a, view);
    CheckView(view);
    CheckOutputFile(a.Output);
    if (!a.Raw.empty()) CheckOutputFile(a.Raw);

    const std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(view);
    if (a.MaxIter) image->SetFixedMaxIter(a.MaxIter);
    if (!a.Raw.empty()) {
        // Raw counts come with their smooth parts and, deep, their distance estimates.
        image->SetKeepSmooth(true);
        image->SetKeepDistance(true);
    }
    QElapsedTimer clock;
    clock.start();
    if (!Compute(*image, threads, Tr("ImageCommand", "画像"))) return Stopped();
    TMemoryReservation memory;
    const QImage picture = image->Picture(&memory);
    const QString output = Native(a.Output);
    const TSelection* selection = view.HasSelection ? &view.Selection : nullptr;
    if (a.Raw.empty()) {
        image->SavePng(output, image->Saved(threads, selection));
    } else {
        SavePair(*image, image->Saved(threads, selection), output, Native(a.Raw));
        if (StopSignal()) return Stopped();
    }
    SayLine(
        Tr("ImageCommand", "画像 %1 描画 %2 秒 sha256 %3").arg(output, Seconds(clock.elapsed()), PixelHash(picture)));
    if (image->AutoLimit())
        SayLine(Tr("ImageCommand", "上限 %1（自動）、上限で止まった点 %2 個")
                    .arg(image->MaxIter())
                    .arg(std::max<int64_t>(image->PixelsAtLimit(), 0)));
    if (const std::vector<int32_t> rounds = image->LimitRounds(); !rounds.empty())
        SayLine(Tr("ImageCommand", "上限の順: ") + RoundsText(rounds));
    return 0;
}
