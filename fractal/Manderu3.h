#pragma once
#include "image/KindThreads.h"
#include "fractal/Manderu.h"

// Mandelbrot set of z <- z^4 + c.
class TfrmManderu3 : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmManderu3(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    void btnMigClick() override;
};
