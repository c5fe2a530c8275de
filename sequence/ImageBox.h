#pragma once
// An image control: holds a (possibly very large) image and shows it at
// natural size, painting only the part that is exposed.

#include <QImage>
#include <QWidget>

#include "base/Memory.h"

class TImageBox : public QWidget {
    Q_OBJECT
public:
    TImageBox(const QString& name, QWidget* parent);
    QImage& Image() { return FImage; }
    // The image with its share of the memory budget, held while it is.
    void SetImage(QImage image, TMemoryReservation memory = TMemoryReservation());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
    TMemoryReservation FMemory;
};
