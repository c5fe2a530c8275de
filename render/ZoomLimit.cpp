/*
 * Settles what a zoom takes from its target image: the deep frames' iteration limit and the
 * colouring. FindZoomTarget computes the last frame and reads them from it, while
 * ZoomTargetFromFolder takes them from a finished frame and so spares that computation. Both write
 * into the zoom passed in, which later frame views are derived from.
 */
#include "render/ZoomLimit.h"

#include <QDir>
#include <QElapsedTimer>

#include "image/ZoomColours.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "base/Translation.h"

namespace {
// Frame k's view; the zoom was checked before.
TSavedView FrameView(const TZoom& zoom, int k)
{
    TSavedView view;
    std::string error;
    if (!ZoomFrameView(zoom, k, view, error)) throw EFractalError(Native(error));
    return view;
}

// Rounds win over limit: rounds of 1000 and 4000 give a MaxIter of 4000, and limit counts only
// when there are none. Clearing AutoLimit makes ZoomLimitToFind false from here on.
void TakeLimit(TZoom& zoom, std::vector<int32_t> rounds, int32_t limit)
{
    zoom.Target.Rounds = std::move(rounds);
    zoom.Target.MaxIter = zoom.Target.Rounds.empty() ? limit : zoom.Target.Rounds.back();
    zoom.Target.AutoLimit = false;
}
}  // namespace

bool ZoomFrameIsDeep(const TZoom& zoom, int k) { return FrameView(zoom, k).Deep; }

bool ZoomLimitToFind(const TZoom& zoom)
{
    const TSavedView& t = zoom.Target;
    // A limit given in DeepMaxIter or rounds already known end the search. The frame test stands
    // last because it has to derive a whole view.
    return t.Deep && t.AutoLimit && zoom.LimitFromTarget && !zoom.DeepMaxIter && t.Rounds.empty() &&
           ZoomFrameIsDeep(zoom, zoom.Frames - 1);
}

bool ZoomTargetToFind(const TZoom& zoom) { return ZoomLimitToFind(zoom) || zoom.ColoursFromTarget; }

std::unique_ptr<TFractalImage> FindZoomTarget(TZoom& zoom, int threads)
{
    // Asked once and kept, since TakeLimit below changes the answer.
    const bool limit = ZoomLimitToFind(zoom);
    std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(FrameView(zoom, zoom.Frames - 1));
    if (limit) image->SetAutoLimit(true);
    QElapsedTimer clock;
    clock.start();
    // A null return means the computation did not finish; the zoom is still unchanged then.
    if (!Compute(*image, threads, limit ? Tr("ZoomLimit", "目標の上限") : Tr("ZoomLimit", "目標の色"))) return nullptr;
    const QString took = Tr("ZoomLimit", "（目標の画像から、%1 秒）").arg(Seconds(clock.elapsed()));
    if (limit) {
        TakeLimit(zoom, image->LimitRounds(), image->MaxIter());
        SayLine(ZoomLimitText(zoom) + took);
    }
    if (zoom.ColoursFromTarget) {
        TakeZoomColours(zoom, *image);
        // The image was made with the earlier colouring; with the new one it can serve as the
        // zoom's last frame.
        image->SetColoring(zoom.Target.Coloring);
        SayLine(ZoomColoursText(zoom) + took);
    }
    return image;
}

bool ZoomTargetFromFolder(TZoom& zoom, const QString& folder, const QString& digest)
{
    // Deep frames are the last ones; each carries the rounds, and every
    // frame the colours.
    const bool limit = ZoomLimitToFind(zoom);
    const QDir dir(folder);
    // With a limit wanted, the walk ends at the first frame that is not deep: of 100 frames, deep
    // from 60 on, it tries 99 down to 60. For colours alone it goes down to 0.
    for (int k = zoom.Frames - 1; k >= 0 && (!limit || ZoomFrameIsDeep(zoom, k)); --k) {
        const std::optional<TSavedView> view = FrameViewOf(dir.filePath(FrameFileName(k)), digest);
        if (!view || (limit && !view->Deep)) continue;
        if (limit) {
            TakeLimit(zoom, view->Rounds, view->MaxIter);
            SayLine(ZoomLimitText(zoom) + Tr("ZoomLimit", "（仕上がったコマ %1 から）").arg(k));
        }
        if (zoom.ColoursFromTarget) {
            zoom.Target.Coloring = view->Coloring;
            zoom.ColoursFromTarget = false;
            SayLine(ZoomColoursText(zoom) + Tr("ZoomLimit", "（仕上がったコマ %1 から）").arg(k));
        }
        return true;
    }
    return false;
}

QString ZoomColoursText(const TZoom& zoom)
{
    const TColoring& c = zoom.Target.Coloring;
    return Tr("ZoomLimit", "色の周期: ln(回数 + %1) が %2 増えるごとに 1 回り、位相 %3")
        .arg(c.Offset, 0, 'g', 6)
        .arg(c.Period, 0, 'g', 4)
        .arg(c.Phase, 0, 'g', 3);
}

QString ZoomLimitText(const TZoom& zoom)
{
    const TSavedView last = FrameView(zoom, zoom.Frames - 1);
    // Empty when even the last frame is not deep, which callers take as nothing to say.
    if (!last.Deep) return {};
    return Tr("ZoomLimit", "深いコマの上限: ") +
           (last.Rounds.empty() ? QString::number(last.MaxIter) : RoundsText(last.Rounds));
}
