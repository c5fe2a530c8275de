#include "render/ZoomLimit.h"

#include <QDir>
#include <QElapsedTimer>

#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"

namespace {
// Frame k's view; the zoom was checked before.
TSavedView FrameView(const TZoom& zoom, int k)
{
    TSavedView view;
    std::string error;
    if (!ZoomFrameView(zoom, k, view, error)) throw EFractalError(Native(error));
    return view;
}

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
    return t.Deep && t.AutoLimit && zoom.LimitFromTarget && !zoom.DeepMaxIter && t.Rounds.empty() &&
           ZoomFrameIsDeep(zoom, zoom.Frames - 1);
}

std::unique_ptr<TFractalImage> FindZoomLimit(TZoom& zoom, int threads)
{
    std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(FrameView(zoom, zoom.Frames - 1));
    image->SetAutoLimit(true);
    QElapsedTimer clock;
    clock.start();
    if (!Compute(*image, threads, QStringLiteral("目標の上限"))) return nullptr;
    TakeLimit(zoom, image->LimitRounds(), image->MaxIter());
    SayLine(ZoomLimitText(zoom) + QStringLiteral("（目標の画像から、%1 秒）").arg(Seconds(clock.elapsed())));
    return image;
}

bool ZoomLimitFromFolder(TZoom& zoom, const QString& folder, const QString& digest)
{
    // Deep frames are the last ones; each carries the rounds.
    const QDir dir(folder);
    for (int k = zoom.Frames - 1; k >= 0 && ZoomFrameIsDeep(zoom, k); --k) {
        const std::optional<TSavedView> view = FrameViewOf(dir.filePath(FrameFileName(k)), digest);
        if (!view || !view->Deep) continue;
        TakeLimit(zoom, view->Rounds, view->MaxIter);
        SayLine(ZoomLimitText(zoom) + QStringLiteral("（仕上がったコマ %1 から）").arg(k));
        return true;
    }
    return false;
}

QString ZoomLimitText(const TZoom& zoom)
{
    const TSavedView last = FrameView(zoom, zoom.Frames - 1);
    if (!last.Deep) return {};
    return QStringLiteral("深いコマの上限: ") +
           (last.Rounds.empty() ? QString::number(last.MaxIter) : RoundsText(last.Rounds));
}
