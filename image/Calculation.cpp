#include "image/Calculation.h"

#include "base/Error.h"
#include "base/Translation.h"

TManderuThread::TManderuThread(bool) { ++FLive; }

void TManderuThread::Execute() { RunBand<2, false>(); }

void TManderuThread::ServeCall()
{
    if (FOwner) emit FOwner->progressChanged(FOwner->ProgressText());
}

void TManderuThread::ServeRequest()
{
    if (FOwner) emit FOwner->repaintRequested();
}

TCalculation::TCalculation(QObject* parent) : QObject(parent) {}

TCalculation::~TCalculation()
{
    // The owner never lets a running calculation go: its threads would
    // report into freed memory.
    Q_ASSERT(!Running());
}

void TCalculation::Start(const TCalcJob& job, int32_t threadCount, const TThreadFactory& newThread)
{
    if (FCalcThreads) return;
    if (threadCount < 1) throw EFractalError(Tr("Calculation", "スレッド数 %1 では計算できません").arg(threadCount));
    std::vector<TBand> bands;
    for (int32_t i = 0; i < threadCount; ++i) bands.push_back(BandOf(job.Height, threadCount, i));
    const auto share = std::make_shared<TColumnShare>(bands, job.Width);
    FShare = share;
    FFailureSaid = false;
    FCalcThreads = std::make_unique<std::vector<TManderuThread*>>();
    for (int32_t i = 0; i < threadCount; ++i) {
        TManderuThread* thread = newThread();
        thread->FJob = job;
        thread->FOwner = this;
        thread->FFirstRow = bands[size_t(i)].first;
        thread->FLastRow = bands[size_t(i)].last;
        thread->FShare = share;
        thread->FBand = i;
        FCalcThreads->push_back(thread);
        connect(thread, &TWorkerThread::Ended, this, [this, thread] { ThreadDone(thread); });
        if (!thread->Resume()) {
            StartFailed(thread);
            return;
        }
    }
}

void TCalculation::StartFailed(TManderuThread* thread)
{
    // The thread never ran and no Ended() will come for it. The bands
    // started so far stop; the calculation ends as a stopped one, from the
    // event loop like every other end, so that no caller sees its done
    // handler run inside Start().
    FCalcThreads->pop_back();
    delete thread;
    Stop();
    if (FCalcThreads->empty()) QMetaObject::invokeMethod(this, &TCalculation::EndIfNoThreads, Qt::QueuedConnection);
    emit startFailed(
        Tr("Calculation", "システムが新しいスレッドを開始できないため、計算を中止しました。計算済みの部分は残ります"));
}

void TCalculation::Stop()
{
    if (!FCalcThreads) return;
    for (TManderuThread* t : *FCalcThreads) t->Terminate();
}

QString TCalculation::ProgressText() const
{
    QString text;
    if (!FCalcThreads) return text;
    const auto& list = *FCalcThreads;
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t p = list[i]->Progress();
        if (p < 100) text += Tr("Calculation", "スレッド%1:%2%  ").arg(i + 1).arg(p);
    }
    return text;
}

int32_t TCalculation::Percent() const
{
    if (!FCalcThreads || !FShare || FShare->Bands() == 0) return 100;
    // Every band weighs the same, whichever threads computed its columns.
    int64_t sum = 0;
    for (int32_t b = 0; b < FShare->Bands(); ++b) sum += FShare->Percent(b);
    return static_cast<int32_t>(sum / FShare->Bands());
}

void TCalculation::ThreadDone(TManderuThread* thread)
{
    thread->Joined();
    thread->FOwner = nullptr;
    thread->deleteLater();
    if (!FCalcThreads) return;
    // A band that ran out of memory stops the others; said once per run.
    if (!thread->Failure().isEmpty() && !FFailureSaid) {
        FFailureSaid = true;
        Stop();
        emit startFailed(Tr("Calculation", "%1。計算を中止しました。計算済みの部分は残ります").arg(thread->Failure()));
    }
    auto& list = *FCalcThreads;
    list.erase(std::remove(list.begin(), list.end(), thread), list.end());
    EndIfNoThreads();
}

void TCalculation::EndIfNoThreads()
{
    if (!FCalcThreads || !FCalcThreads->empty()) return;
    FCalcThreads.reset();
    FShare.reset();
    emit finished();
}
