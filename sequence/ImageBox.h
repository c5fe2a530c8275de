#pragma once
// An image control: holds a (possibly very large) image and shows it at
// natural size, painting only the part that is exposed.

#include <QImage>
#include <QWidget>

class TImageBox : public QWidget {
    Q_OBJECT
public:
    TImageBox(const QString& name, QWidget* parent);
    QImage& Image() { return FImage; }
    void SetImage(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
};
