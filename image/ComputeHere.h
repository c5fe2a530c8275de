#pragma once
// Computes an image's values on the calling thread's event loop, for a
// thread that has nothing else to do meanwhile: the renderer's main thread,
// or a video export's own thread. A deep image's reference orbit and table
// come first, on this thread.

#include <functional>

#include "image/FractalImage.h"

struct TComputeHooks {
    // Asked now and then; false stops the work.
    std::function<bool()> KeepGoing;
    // The reference orbit's share done (0 to 100), and then the bands'.
    std::function<void(int percent)> Orbit;
    std::function<void(int percent)> Bands;
};

// False when KeepGoing stopped it. Throws EFractalError when the job does
// not fit in memory or the system refuses the threads.
bool ComputeHere(TFractalImage& image, int threads, const TComputeHooks& hooks);
