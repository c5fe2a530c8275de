#pragma once
#include "fractal/Manderu.h"
#include "image/KindThreads.h"

// Mandelbrot set of z <- z^3 + c.
class TfrmManderu2 : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmManderu2(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    void btnMigClick() override;
};
