#pragma once
// How far a run of frames has come: the process's frame i of its N (a
// shard's own, not the frame's number), frames per second and the
// time left, on the bar's updating line on a terminal and at the end of
// each frame's line otherwise.

#include <QElapsedTimer>
#include <QString>

class TFrameProgress {
public:
    // `toCompute`: the frames this process goes through.
    explicit TFrameProgress(int toCompute);

    // The bar's label while the next frame is being computed.
    QString Label() const;
    // A frame was computed (or found done, when `computed` is false): its
    // line (which names it) goes out with the figures (only the bar's on a
    // terminal).
    void Done(bool computed, const QString& line);

private:
    QString Figures(bool done) const;
    QElapsedTimer FClock;
    int FToCompute;
    int FComputed = 0;
    int FSkipped = 0;
    qint64 FComputeMs = 0;  // spent on the frames computed
    qint64 FLastMs = 0;
};

// "1:02:03" or "2:03".
QString Duration(qint64 seconds);
