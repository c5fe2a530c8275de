/*
 * Fits levels to the target's counts, builds the flowing cycle from them, and clears the flag that
 * asked for it.
 */
#include "image/ZoomColours.h"

#include "image/Palette.h"

void TakeZoomColours(TZoom& zoom, const TFractalImage& target)
{
    TColoring fit = target.Coloring();
    fit.FitLow = 0.0;
    fit.FitHigh = 0.98;
    const TLevelMap map =
        FitLevelsOf(target.Cells(), target.HasSmooth() ? target.SmoothParts() : nullptr, target.SampleCount(), fit);
    FlowCycle(map, kZoomTurns, zoom.Target.Coloring);
    zoom.ColoursFromTarget = false;
}
