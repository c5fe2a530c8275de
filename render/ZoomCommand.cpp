#include "render/Commands.h"

#include <QElapsedTimer>
#include <QFile>
#include <optional>

#include "base/Memory.h"
#include "deep/OrbitCache.h"
#include "image/DeepJobBudget.h"
#include "image/FolderDefinition.h"
#include "image/FractalImage.h"
#include "image/ImageSaving.h"
#include "image/KindThreads.h"
#include "image/TypedView.h"
#include "image/ViewSize.h"
#include "image/ZoomFrames.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/FrameProgress.h"
#include "render/FrameRun.h"
#include "render/StopSignal.h"
#include "render/ZoomLimit.h"
#include "core/ZoomMath.h"
#include "video/VideoEncoder.h"
#include "base/Translation.h"

namespace {
// A typed zoom's frames: a video size, and the thread count their views
// carry (never the machine's, so that every machine writes the same text).
constexpr int32_t kZoomWidth = 640;
constexpr int32_t kZoomHeight = 360;
constexpr int32_t kZoomViewThreads = 4;

// Thrown out of the encoder's frame callback when a signal stops the work.
struct TStopped {};

// The zoom's frames can all be made and the deepest's job is one the
// memory could hold by itself.
void CheckZoomFrames(const TZoom& zoom)
{
    std::string error;
    if (!CheckZoom(zoom, error)) throw EUsageError(Native(error));
    TSavedView last;
    if (!ZoomFrameView(zoom, zoom.Frames - 1, last, error)) throw EUsageError(Native(error));
    CheckView(last);
}

TZoom ZoomOf(const TRenderArgs& a)
{
    TZoom zoom;
    TSavedView& target = zoom.Target;
    if (a.Typed) {
        std::string error;
        if (!TypedView(a.Kind, a.CentreRe, a.CentreIm, a.Centre, a.Width, a.SizeW ? a.SizeW : kZoomWidth,
                       a.SizeH ? a.SizeH : kZoomHeight, target, error))
            throw EUsageError(Native(error));
        target.JuliaC = a.JuliaC;
        target.Threads = kZoomViewThreads;
    } else {
        target = InputView(a.Input);
        if (a.SizeW) ResizeView(target, a.SizeW, a.SizeH);
    }
    target.HasSelection = false;
    // A range fitted to each frame would jump from frame to frame: the
    // cycle's levels depend on the count alone, chosen once from the
    // target's image unless the colours are given.
    if (target.Coloring.Mode == TLevelMode::Fit) {
        target.Coloring.Mode = TLevelMode::Cycle;
        zoom.ColoursFromTarget = !a.Level;
    }
    ApplyColoring(a, target);
    if (!a.Samples && target.Samples < kDefaultZoomSamples) target.Samples = kDefaultZoomSamples;
    if (a.MaxIter && !target.Deep)
        throw EUsageError(Tr("ZoomCommand",
                             "--max-iter は深いコマのあるズームにだけ指定できます（80 ビットのコマの上限は"
                             "ビューで決まります）"));
    zoom.FromWidth = a.FromWidth > 0.0L ? a.FromWidth : ViewWidth(TFractalImage::DefaultView(target.Kind));
    // The moving frames, from the speed when they are not given; then the
    // held ones.
    int64_t moving = a.Frames;
    if (a.Speed > 0.0L) {
        const long double doublings = ZoomDoublings(zoom.FromWidth, ViewWidth(target.View));
        if (!(doublings > 0.0L)) throw EUsageError(Tr("ZoomCommand", "最初のコマの幅は目標の幅より大きくしてください"));
        moving = ZoomFramesForSpeed(doublings, a.Speed, a.Fps);
    }
    const int64_t hold = int64_t(std::llround(a.HoldSeconds * a.Fps));
    if (moving + hold > kMaxRenderFrames)
        throw EUsageError(Tr("ZoomCommand",
                             "ズームは %1 コマ（動くコマ %2、止めるコマ %3）になります。%4 コマまでにしてください"
                             "（--speed を上げるか --frames か --seconds で長さを決めます）")
                              .arg(moving + hold)
                              .arg(moving)
                              .arg(hold)
                              .arg(kMaxRenderFrames));
    zoom.Frames = int32_t(moving + hold);
    zoom.HoldFrames = int32_t(hold);
    zoom.Ease = a.Ease;
    zoom.DeepMaxIter = a.MaxIter;
    CheckZoomFrames(zoom);
    return zoom;
}

TFolderDefinition DefinitionOf(const TZoom& zoom, int fps)
{
    TFolderDefinition d;
    d.Command = TFolderCommand::Zoom;
    d.Frames = zoom.Frames;
    d.Fps = fps;
    d.FromWidth = zoom.FromWidth;
    d.DeepMaxIter = zoom.DeepMaxIter;
    d.LimitFromTarget = zoom.LimitFromTarget;
    d.Ease = zoom.Ease;
    d.HoldFrames = zoom.HoldFrames;
    d.ColoursFromTarget = zoom.ColoursFromTarget;
    d.View = zoom.Target;
    return d;
}

// Frame k's image, its deep orbits from `orbits`, and the view it saves.
std::unique_ptr<TFractalImage> FrameImage(const TZoom& zoom, int k, const std::shared_ptr<TOrbitCache>& orbits,
                                          TSavedView& saved)
{
    TSavedView view;
    std::string error;
    if (!ZoomFrameView(zoom, k, view, error)) throw EFractalError(Native(error));  // checked: never expected
    std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(view);
    if (view.Deep) image->SetOrbitCache(orbits);
    // The view handed back is read from the finished image, not copied from the computed one, and
    // keeps the view's own thread count.
    saved = image->Saved(view.Threads);
    return image;
}

// One orbit for every deep frame: as long as the deepest frame's limit,
// its memory held for the whole run.
struct TSharedOrbit {
    std::shared_ptr<TOrbitCache> Cache;
    TMemoryReservation Memory;
};

// The shared orbit, held, and the deepest frame checked beside it and
// whatever is held already (the encoder): a zoom that could not hold its
// deepest frame is refused before its first.
TSharedOrbit ReserveZoom(const TZoom& zoom)
{
    const int32_t limit = ZoomDeepestLimit(zoom);
    const bool julia = IsJuliaKind(zoom.Target.Kind);
    const TSavedView& t = zoom.Target;
    const uint64_t orbitBytes = limit ? SharedOrbitBytes(limit, julia) : 0;
    const uint64_t frameBytes = FrameBytes(t.Width, t.Height, limit, julia, t.Coloring.Smooth, t.Samples);
    std::optional<TMemoryReservation> memory = TMemoryReservation::Take(orbitBytes);
    if (!memory || !FitsInMemory(frameBytes)) {
        auto mb = [](uint64_t bytes) { return (bytes + (uint64_t(1) << 20) - 1) >> 20; };
        if (!limit) throw EUsageError(FrameMemoryRefusal(t.Width, t.Height, 0, julia, t.Coloring.Smooth, t.Samples));
        throw EUsageError(Tr("ZoomCommand",
                             "メモリが足りません。上限 %1 のいちばん深いコマには共有の参照軌道 %2 MB と"
                             "コマの %3 MB、合わせて %4 MB が要ります")
                              .arg(limit)
                              .arg(mb(orbitBytes))
                              .arg(mb(frameBytes))
                              .arg(mb(orbitBytes + frameBytes)));
    }
    TSharedOrbit shared;
    shared.Memory = std::move(*memory);
    if (limit) shared.Cache = std::make_shared<TOrbitCache>(int64_t(limit) + 1);
    return shared;
}

TZoom ZoomOfDefinition(const TFolderDefinition& d)
{
    TZoom zoom;
    zoom.Target = d.View;
    zoom.FromWidth = d.FromWidth;
    zoom.Frames = d.Frames;
    zoom.DeepMaxIter = d.DeepMaxIter;
    zoom.LimitFromTarget = d.LimitFromTarget;
    zoom.Ease = d.Ease;
    zoom.HoldFrames = d.HoldFrames;
    zoom.ColoursFromTarget = d.ColoursFromTarget;
    return zoom;
}

// Says the deep frames' limit when it is known from the start.
void SayKnownLimit(const TZoom& zoom)
{
    if (const QString text = ZoomLimitText(zoom); !text.isEmpty() && !ZoomLimitToFind(zoom)) SayLine(text);
}

int ZoomToFolder(const TRenderArgs& a, const TFolderDefinition& definition)
{
    TZoom zoom = ZoomOfDefinition(definition);
    CheckZoomFrames(zoom);
    const int threads = a.Threads ? a.Threads : DefaultThreads();
    // Refused before anything is written; held again at the limit found.
    std::optional<TSharedOrbit> orbit(ReserveZoom(zoom));
    SayKnownLimit(zoom);
    // Found before the first frame this shard has to look at that needs
    // them (a deep one for the limit, any for the colours): its view text
    // holds them. A finished frame of the folder has them.
    const QString folder = Native(a.Output), digest = DefinitionDigest(definition);
    try {
        return RenderFrames(
            a, threads, definition,
            [&](int k, TSavedView& saved) {
                if (zoom.ColoursFromTarget || (ZoomLimitToFind(zoom) && ZoomFrameIsDeep(zoom, k))) {
                    if (!ZoomTargetFromFolder(zoom, folder, digest) && !FindZoomTarget(zoom, threads)) throw TStopped{};
                    orbit.reset();
                    orbit.emplace(ReserveZoom(zoom));
                }
                return FrameImage(zoom, k, orbit->Cache, saved);
            },
            [&] { return Tr("ZoomCommand", "（参照軌道 %1 本）").arg(orbit->Cache ? orbit->Cache->Computed() : 0); });
    } catch (const TStopped&) {
        return Stopped();
    }
}

int ZoomToVideo(const TRenderArgs& a, TZoom zoom, int threads)
{
    CheckOutputFile(a.Output);
    const TVideoFormat format = VideoFormatOf(a.Output);
    const int w = zoom.Target.Width, h = zoom.Target.Height;
    const TMemoryReservation encoder = EncoderReservation(format, w, h);
    ReserveZoom(zoom);  // refused before any work; held below at the limit found
    // The target that found the limit is the last frame: it is kept for it.
    std::unique_ptr<TFractalImage> last;
    if (ZoomTargetToFind(zoom)) {
        last = FindZoomTarget(zoom, threads);
        if (!last) return Stopped();
    } else {
        SayKnownLimit(zoom);
    }
    const TSharedOrbit orbit = ReserveZoom(zoom);

    QImage current;  // the one frame held at a time besides the encoder's
    TMemoryReservation currentMemory;
    const int moving = ZoomMovingFrames(zoom);
    TFrameProgress progress(zoom.Frames);
    TVideoJob job;
    job.Format = format;
    job.Width = w;
    job.Height = h;
    job.FrameCount = zoom.Frames;
    job.FramesPerSecond = a.Fps;
    job.Frame = [&](int k) {
        QElapsedTimer clock;
        clock.start();
        // The held frames are the target's, which is computed once.
        if (k <= moving - 1 || current.isNull()) {
            current = QImage();
            currentMemory.Release();
            std::unique_ptr<TFractalImage> image;
            if (last && k >= moving - 1) {
                image = std::move(last);
            } else {
                TSavedView saved;
                image = FrameImage(zoom, k, orbit.Cache, saved);
                if (!Compute(*image, threads, progress.Label())) throw TStopped{};
            }
            current = image->Picture(&currentMemory);
            if (current.format() != QImage::Format_RGB32) current = current.convertToFormat(QImage::Format_RGB32);
        }
        progress.Done(true, FrameLine(a, k, Tr("ZoomCommand", "描画"), clock.elapsed(), current));
        return TVideoFrame{reinterpret_cast<const uint32_t*>(current.constBits()), size_t(current.bytesPerLine() / 4)};
    };
    job.Progress = [&](int) { return StopSignal() == 0; };
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    try {
        finished = EncodeVideo(job, QFile::encodeName(Native(a.Output)).toStdString());
    } catch (const TStopped&) {
        return Stopped();
    } catch (const EVideoError& e) {
        throw EFractalError(QString::fromUtf8(e.what()));
    }
    if (!finished) return Stopped();
    SayLine(Tr("ZoomCommand", "動画 %1: %2 コマ、%3 秒（参照軌道 %4 本）")
                .arg(Native(a.Output))
                .arg(job.FrameCount)
                .arg(Seconds(clock.elapsed()))
                .arg(orbit.Cache ? orbit.Cache->Computed() : 0));
    return 0;
}
}  // namespace

int RenderZoom(const TRenderArgs& a)
{
    const TZoom zoom = ZoomOf(a);
    if (a.ToVideo) return ZoomToVideo(a, zoom, a.Threads ? a.Threads : DefaultThreads());
    return ZoomToFolder(a, DefinitionOf(zoom, a.Fps));
}

int RenderZoomFrames(const TRenderArgs& a, const TFolderDefinition& definition) { return ZoomToFolder(a, definition); }
