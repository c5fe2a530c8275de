#include "app/ProgramPicture.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "core/EscapeTime.h"
#include "core/View.h"

QImage MakeProgramPicture(int w, int h, const TView& view)
{
    const TViewDelta d = ViewDelta(view);
    constexpr int32_t maxIter = 1000;
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    table.append(qRgb(0, 0, 0));
    for (int i = 1; i < 256; ++i) {
        // Dark blue far out, brighter blue nearer, green close to the set.
        const double t = double(i) / 255.0;
        const int g = t > 0.6 ? int((t - 0.6) / 0.4 * 220) : 0;
        const int b = int(60 + 195 * std::min(1.0, t * 1.6));
        table.append(qRgb(0, g, b));
    }
    image.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = MandelbrotValue<2>(MapPixelInt(d, view.BottomLeft, w, h, x, y), maxIter);
            int index = 0;
            if (v > 0) index = 1 + std::min(254, int(std::log2(double(v) + 1.0) / std::log2(double(maxIter)) * 254));
            image.setPixel(x, y, uint(index));
        }
    }
    return image;
}

namespace {
// Blends a over b by t (0..1), per channel.
QRgb Mix(QRgb a, QRgb b, double t)
{
    auto channel = [t](int x, int y) { return int(x * t + y * (1.0 - t) + 0.5); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}
}  // namespace

QImage MakeIconPicture(int side, QImage::Format format)
{
    constexpr int32_t maxIter = 256;
    const QRgb ground = qRgb(10, 16, 52);
    const QRgb glow = qRgb(70, 190, 255);
    const QRgb set = qRgb(255, 226, 140);
    // Enough samples a pixel for a smooth outline at every side.
    const int samples = std::max(2, 64 / side);
    const TViewDelta d = ViewDelta(kWholeSetView);
    // A rounded square: the corners clear, so it sits well on any panel.
    const double radius = side * 0.18;
    auto inside = [side, radius](double px, double py) {
        const double cx = std::clamp(px, radius, side - radius);
        const double cy = std::clamp(py, radius, side - radius);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
    };
    // Drawn pixel by pixel in the format asked for: the toolkit's painter
    // and its format conversions hand large images to worker threads.
    QImage icon(side, side, format);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const long double px = x + (sx + 0.5L) / samples;
                    const long double py = y + (sy + 0.5L) / samples;
                    if (!inside(double(px), double(py))) continue;
                    const TComplex point = MapPixel(d, kWholeSetView.BottomLeft, side, side, px, py);
                    const uint32_t v = MandelbrotValue<2>(point, maxIter);
                    // 0 is also a point that escapes at once (beyond radius 2).
                    QRgb c = CNorm(point) > 4.0L ? ground : set;
                    if (v > 0) {
                        const double t = std::log2(double(v)) / std::log2(double(maxIter));
                        c = Mix(glow, ground, std::min(1.0, t * t * 1.6));
                    }
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    ++covered;
                }
            }
            QRgb pixel = qRgba(0, 0, 0, 0);
            if (covered > 0) {
                const int alpha = int(255.0 * covered / (samples * samples) + 0.5);
                pixel = qRgba(int(r / covered + 0.5), int(g / covered + 0.5), int(b / covered + 0.5), alpha);
            }
            icon.setPixel(x, y, format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(pixel) : pixel);
        }
    }
    return icon;
}

QIcon MakeApplicationIcon()
{
    QIcon icon;
    // Premultiplied already, as pixmaps keep them: nothing to convert.
    for (int side : kIconSides)
        icon.addPixmap(QPixmap::fromImage(MakeIconPicture(side, QImage::Format_ARGB32_Premultiplied)));
    return icon;
}
