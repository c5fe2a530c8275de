#pragma once
#include "fractal/Manderu.h"

// Filled Julia set of z <- z^2 + c for the constant FJuliaC.
class TfrmJulia : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmJulia(QObject* source);
    TComplex FJuliaC = MakeComplex(0.0L, 0.0L);
    void SetJuliaC(TComplex c);
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
    void btnMigClick() override {}  // a Julia window offers no migration

protected:
    TfrmJulia(QObject* source, const QString& formName);
    TComplex JuliaConstant() const override { return FJuliaC; }
};

class TfrmJulia2 : public TfrmJulia {
    Q_OBJECT
public:
    explicit TfrmJulia2(QObject* source) : TfrmJulia(source, QStringLiteral("frmJulia2")) {}
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
};

class TfrmJulia3 : public TfrmJulia {
    Q_OBJECT
public:
    explicit TfrmJulia3(QObject* source) : TfrmJulia(source, QStringLiteral("frmJulia3")) {}
    TfrmManderu* NewSameKind(QObject* source) override;
    TManderuThread* NewCalcThread() override;
};

class TJuliaThread : public TManderuThread {
    Q_OBJECT
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};

class TJuliaThread2 : public TJuliaThread {
    Q_OBJECT
public:
    using TJuliaThread::TJuliaThread;

protected:
    void Execute() override;
};

class TJuliaThread3 : public TJuliaThread {
    Q_OBJECT
public:
    using TJuliaThread::TJuliaThread;

protected:
    void Execute() override;
};
