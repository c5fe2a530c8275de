#pragma once
// The calculation thread of each kind: the same band loop for its power,
// Mandelbrot or Julia. Widget-free.

#include "deep/DeepImage.h"
#include "image/CalcThread.h"
#include "image/SavedView.h"

class TManderu2Thread : public TManderuThread {
    Q_OBJECT
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};

class TManderu3Thread : public TManderuThread {
    Q_OBJECT
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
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

// A deep image's band: every pixel followed from the shared reference.
class TDeepThread : public TManderuThread {
    Q_OBJECT
public:
    using TManderuThread::TManderuThread;

protected:
    void Execute() override;
};

// A new suspended thread for the kind.
TManderuThread* NewKindThread(TViewKind kind);

// The power of the kind's z^P + c.
inline int KindPower(TViewKind kind)
{
    switch (kind) {
    case TViewKind::Manderu2:
    case TViewKind::Julia2: return 3;
    case TViewKind::Manderu3:
    case TViewKind::Julia3: return 4;
    default: return 2;
    }
}

// Whether the kind iterates a Julia set (its constant matters).
inline bool IsJuliaKind(TViewKind kind)
{
    return kind == TViewKind::Julia || kind == TViewKind::Julia2 || kind == TViewKind::Julia3;
}

// What a deep view of the kind iterates.
inline TDeepFormula DeepFormulaOf(TViewKind kind, TComplex juliaC)
{
    return TDeepFormula{KindPower(kind), IsJuliaKind(kind), IsJuliaKind(kind) ? juliaC : TComplex{0.0L, 0.0L}};
}
