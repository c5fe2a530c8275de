/*
 * Runs an image's calculation to its end while a local event loop delivers its signals. A deep
 * image gets its reference job first; then a timer looks every 50 ms for a stop request and
 * reports progress, until finished() ends the loop.
 */
#include "image/ComputeHere.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "base/Error.h"

bool ComputeHere(TFractalImage& image, int threads, const TComputeHooks& hooks)
{
    auto keepGoing = [&] { return !hooks.KeepGoing || hooks.KeepGoing(); };
    std::shared_ptr<const TDeepJob> deep;
    if (image.Deep()) {
        const int64_t steps = int64_t(image.MaxIter()) + 1;
        deep = image.PrepareDeep([&](int64_t done) {
            if (hooks.Orbit) hooks.Orbit(int(std::min<int64_t>(done * 100 / steps, 100)));
            return keepGoing();
        });
        if (!deep) return false;
    }
    TCalculation* calc = image.Calculation();
    QEventLoop loop;
    QString failure;
    QObject::connect(calc, &TCalculation::finished, &loop, &QEventLoop::quit);
    // Only kept here: the throw waits until the loop has ended and no thread uses the image.
    QObject::connect(calc, &TCalculation::startFailed, &loop, [&](const QString& message) { failure = message; });
    QTimer poll;
    poll.setInterval(50);
    bool stopped = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!stopped && !keepGoing()) {
            stopped = true;
            image.Stop();
        }
        if (hooks.Bands) hooks.Bands(calc->Percent());
    });
    if (deep) image.StartDeep(threads, deep);
    else image.Start(threads);
    poll.start();
    // Without a run no finished() would come, and the loop would never quit.
    if (image.Running()) loop.exec();
    if (!failure.isEmpty()) throw EFractalError(failure);
    // Asked once more, so a stop wished after the last poll also gives false.
    return !stopped && keepGoing();
}
