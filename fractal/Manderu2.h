#pragma once
#include "fractal/Manderu.h"

// Mandelbrot set of z <- z^3 + c.
class TfrmManderu2 : public TfrmManderu {
public:
    explicit TfrmManderu2(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
    void btnMigClick() override;
};

class TManderu2Thread : public TManderuThread {
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};
