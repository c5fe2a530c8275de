#pragma once
// The one place that decides, for a fractal window, whether it may close,
// may be destroyed, may feed a sequence and must close itself now. It only
// records what the window is doing; the window acts on the answers.

struct TCloseAnswer {
    bool CanClose = true;
    bool WarnFeeding = false;  // show the sequence warning
    bool StopCalc = false;     // tell the calculation threads to stop
    bool StopPaint = false;    // tell the paint thread to stop
};

class TWindowLife {
public:
    // What the window is doing; several at once.
    void SetCalculating(bool on) { FCalculating = on; }
    void SetPainting(bool on) { FPainting = on; }
    void SetFeeding(bool on) { FFeeding = on; }
    bool Calculating() const { return FCalculating; }
    bool Painting() const { return FPainting; }
    bool Feeding() const { return FFeeding; }
    bool Busy() const { return FCalculating || FPainting; }

    // A close request: three independent checks. A busy window stops its
    // threads and closes itself once they have ended.
    TCloseAnswer AskClose()
    {
        TCloseAnswer a;
        if (FFeeding) {
            a.WarnFeeding = true;
            a.CanClose = false;
        }
        if (FCalculating) {
            FCloseWhenIdle = true;
            a.StopCalc = true;
            a.CanClose = false;
        }
        if (FPainting) {
            FCloseWhenIdle = true;
            a.StopPaint = true;
            a.CanClose = false;
        }
        return a;
    }
    // The close was allowed: the window is on its way out and paints no more.
    void Accept() { FAccepted = true; }
    bool Accepted() const { return FAccepted; }
    bool CloseWhenIdle() const { return FCloseWhenIdle; }

    // The last thread has ended and a close was waiting for it.
    bool ShouldCloseNow() const { return FCloseWhenIdle && !Busy() && !FAccepted; }
    // Threads use the window's buffer and fields until they have ended.
    bool MayDestroy() const { return !Busy(); }
    // Painting is pointless once the close has gone through.
    bool MayPaint() const { return !FAccepted; }
    // A window feeds at most one sequence, and none once it is on its way out
    // (closed, or stopping its threads in order to close).
    bool MayFeedSequence() const { return !FFeeding && !FAccepted && !(FCloseWhenIdle && Busy()); }

private:
    bool FCalculating = false;
    bool FPainting = false;
    bool FFeeding = false;
    bool FCloseWhenIdle = false;  // FCloseWhenIdle: never cleared once set
    bool FAccepted = false;
};
