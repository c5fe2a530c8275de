#pragma once
// A deep image's reference orbit and table counted with the program's other
// large buffers: a limit whose job does not fit is refused before any work,
// and the share is held for as long as the job lives. Qt Core only.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "deep/DeepImage.h"

// Empty when a job of this limit fits beside what is held now; otherwise the
// Japanese message that names the limit and the memory it would take.
QString DeepMemoryRefusal(int32_t maxIter, bool julia);

// What one frame of w x h holds at once while it is computed and written:
// its values and the image painted from them, the picture it is saved
// from, its smooth parts when asked for, and, for a deep frame of limit
// `maxIter` (0: an 80-bit one), its job and the pending states of a round.
uint64_t FrameBytes(int32_t w, int32_t h, int32_t maxIter, bool julia, bool smooth, int32_t samples = 1);

// Empty when a frame of FrameBytes fits beside what is held now; otherwise
// the Japanese message that names the frame's limit and the memory.
QString FrameMemoryRefusal(int32_t w, int32_t h, int32_t maxIter, bool julia, bool smooth, int32_t samples = 1);

// PrepareDeepJob within the budget. Throws EFractalError when the job does
// not fit or an allocation fails; nullptr when `progress` asked to stop.
// With `reference`, the orbit is the one at that offset (see PrepareDeepJob).
std::shared_ptr<const TDeepJob> PrepareDeepJobInBudget(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter,
                                                       const TDeepFormula& formula,
                                                       const std::function<bool(int64_t)>& progress = {},
                                                       const TComplex* reference = nullptr,
                                                       TOrbitCache* orbits = nullptr);
