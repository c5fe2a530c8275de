#pragma once
#include "fractal/Manderu.h"

// Mandelbrot set of z <- z^4 + c.
class TfrmManderu3 : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmManderu3(QObject* source);
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
    void btnMigClick() override;
};

class TManderu3Thread : public TManderuThread {
    Q_OBJECT
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};
