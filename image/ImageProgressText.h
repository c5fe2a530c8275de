#pragma once
// The whole image's progress as the desktop and the renderer show it:
// "全体 45%、2 巡目、残り 1:05".

#include <QString>

#include "core/ImageProgress.h"
#include "image/FractalImage.h"

QString ImageProgressText(const TImageProgressFigure& f);

// A calculation of the image begins: a round carrying on the pixels its
// last one left at the limit, or a fresh start (`now` in seconds).
void BeginImageRound(TImageProgress& progress, const TFractalImage& image, double now);
