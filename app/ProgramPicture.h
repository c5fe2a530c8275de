#pragma once
// The program's own picture: a detail of the Mandelbrot set made with the
// program's own step, the set black, its surroundings blue, green near the
// edge. The about box shows it, and it is the program's icon.

#include <QImage>

#include "core/View.h"

class QIcon;

// A detail of the seahorse valley (the about box), and the whole set (the icon).
inline const TView kSeahorseView{MakeComplex(-0.7775L, 0.0925L), MakeComplex(-0.7125L, 0.0925L),
                                 MakeComplex(-0.7775L, 0.1565L)};
inline const TView kWholeSetView{MakeComplex(-2.15L, -1.4L), MakeComplex(0.65L, -1.4L), MakeComplex(-2.15L, 1.4L)};

// Sides of the square icons, for the windows and installed alike.
inline constexpr int kIconSides[] = {16, 24, 32, 48, 64, 128, 256};

// The picture of view at w x h pixels, 256 colours.
QImage MakeProgramPicture(int w, int h, const TView& view);
// The icon at side x side pixels: the whole set, bright, on a dark rounded
// square with a blue glow at the set's edge, smoothed so that it still
// reads as the set at 16 pixels. Straight or premultiplied alpha.
QImage MakeIconPicture(int side, QImage::Format format = QImage::Format_ARGB32);
// The window icon, in every side of kIconSides. Needs the application object.
QIcon MakeApplicationIcon();
