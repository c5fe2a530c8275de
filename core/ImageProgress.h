#pragma once
// One figure for a whole image computed in rounds (a deep image whose limit
// finds itself doubles it and goes on with the pixels the round before left
// at its limit): the share done and the time left, which never start over
// with a round. A round is worth the pixels it is expected to settle: as
// many of its own as the round before settled of its own; a first round is
// worth all of them, or half where more rounds may follow (how many pixels
// it leaves is not known before it ends). Qt-free.

#include <algorithm>
#include <cmath>
#include <cstdint>

struct TImageProgressFigure {
    int Percent = 0;          // 0 to 100, never falling
    double SecondsLeft = -1;  // negative while not known
    int Round = 1;            // the round running, from 1
};

class TImageProgress {
public:
    // A round begins with `pending` of the image's `total` pixels still to
    // follow, at `now` seconds; a fresh one (a new image or view) starts
    // the figure again, and `mayContinue` says whether rounds may follow it.
    void BeginRound(int64_t pending, int64_t total, double now, bool fresh, bool mayContinue = false)
    {
        if (fresh || FRound == 0) {
            FRound = 0;
            FShown = 0.0;
            FSettle = mayContinue ? 0.5 : 1.0;
        } else if (FPending > 0) {
            // The share of its pixels the last round settled.
            FSettle = std::clamp(1.0 - double(pending) / double(FPending), 0.05, 1.0);
        }
        ++FRound;
        FTotal = std::max<int64_t>(total, 1);
        FPending = std::clamp<int64_t>(pending, 0, FTotal);
        FSettled = double(FTotal - FPending) / double(FTotal);
        FShown = std::max(FShown, FSettled);
        FRoundStart = now;
        FShareAtStart = FShown;
    }

    // The figure when the running round has done `roundShare` (0 to 1) of
    // its work, at `now` seconds.
    TImageProgressFigure At(double roundShare, double now)
    {
        const double r = std::clamp(roundShare, 0.0, 1.0);
        const double share = FSettled + r * FSettle * double(FPending) / double(FTotal);
        // Below 100 % until the image is done.
        FShown = std::max(FShown, std::min(share, 0.99));
        TImageProgressFigure f;
        f.Percent = int(std::floor(FShown * 100.0));
        f.Round = FRound;
        const double elapsed = now - FRoundStart, gained = FShown - FShareAtStart;
        if (elapsed > 0.5 && gained > 0.0) f.SecondsLeft = (1.0 - FShown) * elapsed / gained;
        return f;
    }

private:
    int64_t FTotal = 1;
    int64_t FPending = 0;
    double FSettled = 0.0;
    double FSettle = 1.0;
    double FShown = 0.0;
    double FShareAtStart = 0.0;
    double FRoundStart = 0.0;
    int FRound = 0;
};
