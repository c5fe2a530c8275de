#pragma once
#include "fractal/Manderu.h"
#include "image/KindThreads.h"

// Mandelbrot set of z <- z^4 + c.
class TfrmManderu3 : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmManderu3(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    void btnMigClick() override;
};
