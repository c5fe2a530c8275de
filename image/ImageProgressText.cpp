/*
 * Words a progress figure as one line of text, and tells a progress counter how many samples the
 * coming run of an image has to work through.
 */
#include "image/ImageProgressText.h"
#include "base/Translation.h"

#include <cmath>

namespace {
// m:ss, or h:mm:ss from an hour.
QString Clock(double seconds)
{
    // Rounded up, so 64.2 seconds reads 1:05 and 0:00 appears only when nothing is left.
    const qint64 s = qint64(std::ceil(seconds));
    const qint64 h = s / 3600, m = (s / 60) % 60, r = s % 60;
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(r, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString ImageProgressText(const TImageProgressFigure& f)
{
    QString text = Tr("ImageProgressText", "全体 %1%").arg(f.Percent);
    if (f.Round > 1) text += Tr("ImageProgressText", "、%1 巡目").arg(f.Round);
    // A negative SecondsLeft leaves the time out altogether.
    if (f.SecondsLeft >= 0) text += Tr("ImageProgressText", "、残り %1").arg(Clock(f.SecondsLeft));
    return text;
}

void BeginImageRound(TImageProgress& progress, const TFractalImage& image, double now)
{
    const int64_t total = int64_t(image.SampleWidth()) * image.SampleHeight();
    const bool fresh = !image.Continues();
    progress.BeginRound(fresh ? total : image.PixelsAtLimit(), total, now, fresh, image.Deep() && image.AutoLimit());
}
