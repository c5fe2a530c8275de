/*
 * Paints one rectangle of a borrowed sheet image, on screen or into a separate image, through the
 * same Draw.
 */
#include "sequence/CellBox.h"

#include <QPaintEvent>
#include <QPainter>

TCellBox::TCellBox(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCellBox::ShowCell(const QImage* sheet, const QRect& cell)
{
    // Only the pointer is kept: the sheet must outlive its use here.
    FSheet = sheet;
    FCell = cell;
    update();
}

void TCellBox::Draw(QPainter& painter, const QRect& area) const
{
    painter.fillRect(area, Qt::white);
    if (!FSheet || FSheet->isNull()) return;
    // area is in cell coordinates; the sheet part behind it, clipped.
    const QRect source = area.translated(FCell.topLeft()).intersected(FCell).intersected(FSheet->rect());
    if (!source.isEmpty()) painter.drawImage(source.topLeft() - FCell.topLeft(), *FSheet, source);
}

void TCellBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Draw(painter, event->rect());
}

QImage TCellBox::Frame() const
{
    QImage frame(FCell.size(), QImage::Format_RGB32);
    if (frame.isNull()) return frame;
    QPainter painter(&frame);
    Draw(painter, QRect(QPoint(0, 0), FCell.size()));
    return frame;
}
