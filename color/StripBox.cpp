/*
 * Paints one-pixel columns whose colours come from a callback asked again at every paint.
 */
#include "color/StripBox.h"

#include <QPainter>

TStripBox::TStripBox(const QString& name, QWidget* parent, std::function<TColor(long double)> colourAt)
    : QWidget(parent), FColourAt(std::move(colourAt))
{
    setObjectName(name);
    // Qt then skips erasing the background, so paintEvent has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TColor TStripBox::ColumnColor(int i) const
{
    // The level starts at 0 and stays below 1: at width 225 the last column gets 224/225.
    return FColourAt(static_cast<long double>(i) / static_cast<long double>(width()));
}

void TStripBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int h = height();
    for (int i = 0; i < width(); ++i) {
        const TColor c = ColumnColor(i);
        painter.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        painter.drawLine(i, 0, i, h - 1);
    }
}
