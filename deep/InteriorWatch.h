#pragma once
// Deep pixels proven inside. A pixel's run watches for its orbit coming
// back to where it came nearest 0; when it comes back close, the steps
// between the two are tried as a period (deep/InteriorBall.h): the cycle's
// point found by Newton's method, a disc about it carried through the
// period as a ball of differences from the reference (every rounding
// counted) must land inside itself. Then an attracting cycle holds the
// orbit and the pixel never escapes, at any limit: its count is 0, as a run
// to any limit gives it. A small derivative or a near return alone proves
// nothing.
//
// The watch costs the loops a comparison per step and changes none of
// their steps: landings are looked at only when they come nearer 0 than
// the watch asks, or at the first landing from the step where its phase
// changes. Windows open at steps 1024, 2048, 4096, ... (2^k), or at half
// the steps taken where merged steps land that far apart: in the window
// the landing nearest 0 is kept, and a return to it within the window's
// length of its end gives the period. Everything depends on the pixel's
// own steps, never on the limit or the round, so carrying on a round
// watches as a fresh run would. Qt-free.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ComplexType.h"

struct TInteriorWatch {
    static constexpr int64_t kFirstWindow = 1024;
    enum TPhase : uint8_t { Idle, Seek, Await };
    // The step from which the watch next changes phase.
    int64_t At = kFirstWindow;
    // The window's length, and the step of the landing nearest 0 in it.
    int64_t Window = kFirstWindow;
    int64_t NearestAt = 0;
    // Landings with |z|^2 below it are looked at (0: none).
    double Below = 0.0;
    // That landing's z.
    double NearRe = 0.0, NearIm = 0.0;
    TPhase Phase = Idle;
    // A period whose cycle was found repelling: not tried again.
    int64_t Repelled = 0;

    // A watch that never looks (for comparisons).
    static TInteriorWatch Off()
    {
        TInteriorWatch w;
        w.At = kNever;
        return w;
    }
    static constexpr int64_t kNever = INT64_MAX;
    bool IsOff() const { return At == kNever; }
};

// What a landing looked at asks of the loop: nothing (0), or a try of the
// period.
struct TInteriorTry {
    int64_t Period = 0;
};

// The landing at step n with z (|z|^2 = zn), looked at because zn < Below
// or n >= At. A period to try, or none.
inline TInteriorTry WatchLanding(TInteriorWatch& w, int64_t n, TComplex z, long double zn)
{
    const auto keep = [&] {
        w.NearestAt = n;
        w.NearRe = static_cast<double>(z.Re);
        w.NearIm = static_cast<double>(z.Im);
        w.Below = static_cast<double>(zn);
    };
    const auto idle = [&] {
        w.Phase = TInteriorWatch::Idle;
        w.Below = 0.0;
        w.Window *= 2;
        w.At = std::max(w.Window, n + 1);
    };
    switch (w.Phase) {
    case TInteriorWatch::Idle:
        if (n < w.At) return {};
        w.Phase = TInteriorWatch::Seek;
        keep();
        // A pixel that follows the reference closely lands only after long
        // merged steps: its window grows with the steps it has taken.
        w.Window = std::max(w.Window, n / 2);
        w.At = n + w.Window;
        return {};
    case TInteriorWatch::Seek:
        if (zn < w.Below) keep();
        if (n < w.At) return {};
        if (!(w.Below > 0.0)) {
            idle();  // the orbit passed through 0 itself: nothing to come back to
            return {};
        }
        w.Phase = TInteriorWatch::Await;
        w.At = n + w.Window;
        // Landings within twice the nearest distance from 0 may be returns.
        w.Below *= 4.0;
        return {};
    case TInteriorWatch::Await: {
        const long double dr = z.Re - w.NearRe, di = z.Im - w.NearIm;
        const long double back2 = dr * dr + di * di;
        // A return within a quarter of the nearest distance, with a period
        // not already found repelling for this pixel. The landing past the
        // deadline counts too: a pixel that follows the reference closely
        // lands only after long merged steps.
        const int64_t period = n - w.NearestAt;
        const bool back =
            period > 0 && period <= 4 * w.Window && back2 * 16.0L <= w.Below / 4.0 && period != w.Repelled;
        if (back || n >= w.At) idle();
        return back ? TInteriorTry{period} : TInteriorTry{};
    }
    }
    return {};
}
