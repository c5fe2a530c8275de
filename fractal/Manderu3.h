#pragma once
#include "fractal/Manderu.h"

// Mandelbrot set of z <- z^4 + c.
class TfrmManderu3 : public TfrmManderu {
public:
    explicit TfrmManderu3(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
    void btnMigClick() override;
};

class TManderu3Thread : public TManderuThread {
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};
