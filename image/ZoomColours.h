#pragma once
// A zoom's colours chosen from its target's image: the cycle that flows
// (FlowCycle), the same for every frame, carried by each frame's view.

#include "image/FractalImage.h"
#include "image/ZoomFrames.h"

// The turns of the cycle between the target's lowest and high counts.
inline constexpr double kZoomTurns = 4.0;

// Takes them from `target` (the zoom's last frame, computed): the zoom's
// target then carries them and has none left to find.
void TakeZoomColours(TZoom& zoom, const TFractalImage& target);
