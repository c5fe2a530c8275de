/*
 * Owns an image together with its memory reservation and repaints just the exposed rectangle.
 */
#include "sequence/ImageBox.h"

#include <QPaintEvent>
#include <QPainter>

TImageBox::TImageBox(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageBox::SetImage(QImage image, TMemoryReservation memory)
{
    FImage = std::move(image);
    FMemory = std::move(memory);
    // The widget takes the image's size, so widget and image coordinates are the same when
    // painting.
    resize(FImage.size());
    update();
}

void TImageBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(event->rect().topLeft(), FImage, event->rect());
}
