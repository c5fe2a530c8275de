#include "app/ProgramPicture.h"

#include <QIcon>
#include <QPixmap>
#include <cmath>

#include "fractal/EscapeTime.h"
#include "fractal/View.h"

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

QIcon MakeApplicationIcon()
{
    QIcon icon;
    for (int side : kIconSides) icon.addPixmap(QPixmap::fromImage(MakeProgramPicture(side, side, kWholeSetView)));
    return icon;
}
