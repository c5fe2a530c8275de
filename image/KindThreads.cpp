#include "image/KindThreads.h"

#include "deep/DeepImage.h"

void TManderu2Thread::Execute() { RunBand<3, false>(); }
void TManderu3Thread::Execute() { RunBand<4, false>(); }
void TJuliaThread::Execute() { RunBand<2, true>(); }
void TJuliaThread2::Execute() { RunBand<3, true>(); }
void TJuliaThread3::Execute() { RunBand<4, true>(); }

void TDeepThread::Execute()
{
    const TDeepJob& job = *FJob.Deep;
    RunColumns(job.Offsets, [&job](const TComplex& dc) { return DeepPixelValue(job, dc); });
}

TManderuThread* NewKindThread(TViewKind kind)
{
    switch (kind) {
    case TViewKind::Manderu: return new TManderuThread(true);
    case TViewKind::Manderu2: return new TManderu2Thread(true);
    case TViewKind::Manderu3: return new TManderu3Thread(true);
    case TViewKind::Julia: return new TJuliaThread(true);
    case TViewKind::Julia2: return new TJuliaThread2(true);
    case TViewKind::Julia3: return new TJuliaThread3(true);
    }
    return new TManderuThread(true);
}
