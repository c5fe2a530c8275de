#pragma once
#include "fractal/Manderu.h"

// Mandelbrot set of z <- z^3 + c.
class TfrmManderu2 : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmManderu2(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
    void btnMigClick() override;
};

class TManderu2Thread : public TManderuThread {
    Q_OBJECT
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};
