#pragma once
#include "fractal/Manderu.h"
#include "image/KindThreads.h"

// Filled Julia set of z <- z^2 + c for the constant FJuliaC.
class TfrmJulia : public TfrmManderu {
    Q_OBJECT
public:
    explicit TfrmJulia(QObject* source);
    const TComplex& FJuliaC;  // the image's constant
    void SetJuliaC(TComplex c);
    TfrmManderu* NewSameKind(QObject* source) override;
    void btnMigClick() override {}  // a Julia window offers no migration

protected:
    TfrmJulia(QObject* source, const QString& formName, TViewKind kind);
};

class TfrmJulia2 : public TfrmJulia {
    Q_OBJECT
public:
    explicit TfrmJulia2(QObject* source) : TfrmJulia(source, QStringLiteral("frmJulia2"), TViewKind::Julia2) {}
    TfrmManderu* NewSameKind(QObject* source) override;
};

class TfrmJulia3 : public TfrmJulia {
    Q_OBJECT
public:
    explicit TfrmJulia3(QObject* source) : TfrmJulia(source, QStringLiteral("frmJulia3"), TViewKind::Julia3) {}
    TfrmManderu* NewSameKind(QObject* source) override;
};
