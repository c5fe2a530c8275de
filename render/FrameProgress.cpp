/*
 * Counts the frames one process has gone through and turns them into a position, a rate and the
 * time left. Done must be called once per frame, in order, since it measures a frame as the time
 * since the call before it. Frames found finished advance the position but stay out of the rate.
 */
#include "render/FrameProgress.h"

#include <algorithm>

#include "render/Console.h"
#include "base/Translation.h"

QString Duration(qint64 seconds)
{
    // 3723 seconds give 1, 2 and 3, shown as "1:02:03"; 123 seconds give "2:03".
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

TFrameProgress::TFrameProgress(int toCompute) : FToCompute(toCompute) { FClock.start(); }

QString TFrameProgress::Figures(bool done) const
{
    // This process's own frames: the frame's number is on its line.
    const int at = std::min(FComputed + FSkipped + (done ? 0 : 1), FToCompute);
    QString text = Tr("FrameProgress", "コマ %1/%2").arg(at).arg(FToCompute);
    // The rate of the frames computed, not of those found done.
    const qint64 ms = FComputeMs;
    if (FComputed > 0 && ms > 0) {
        // With 4 of 10 frames computed in 10000 ms and none skipped, the rate is 0.4 a second and
        // the 6 left take 15 seconds, shown as "0:15".
        const double rate = FComputed * 1000.0 / double(ms);
        const int left = FToCompute - FComputed - FSkipped;
        text += Tr("FrameProgress", "、%1 コマ/秒、残り %2")
                    .arg(rate, 0, 'f', rate < 10 ? 2 : 1)
                    .arg(Duration(qint64(double(left > 0 ? left : 0) / rate + 0.5)));
    }
    return text;
}

QString TFrameProgress::Label() const { return Figures(false); }

void TFrameProgress::Done(bool computed, const QString& line)
{
    const qint64 now = FClock.elapsed();
    if (computed) {
        ++FComputed;
        FComputeMs += now - FLastMs;
    } else {
        ++FSkipped;
    }
    // Moved on for skipped frames too, so that the time spent checking them is not charged to the
    // next computed one.
    FLastMs = now;
    if (OnTerminal()) ShowProgress(Figures(true), 100);
    else SayLine(Tr("FrameProgress", "%1（%2）").arg(line, Figures(true)));
}
