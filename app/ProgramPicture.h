#pragma once
// The program's own picture: a detail of the Mandelbrot set made with the
// program's own step, the set black, its surroundings blue, green near the
// edge. The about box shows it, and it is the program's icon.

#include <QImage>

#include "fractal/View.h"

class QIcon;

// A detail of the seahorse valley (the about box), and the whole set (the icon).
inline const TView kSeahorseView{MakeComplex(-0.7775L, 0.0925L), MakeComplex(-0.7125L, 0.0925L),
                                 MakeComplex(-0.7775L, 0.1565L)};
inline const TView kWholeSetView{MakeComplex(-2.1L, -1.3L), MakeComplex(0.6L, -1.3L), MakeComplex(-2.1L, 1.4L)};

// Sides of the square icons: at start-up, and those installed.
inline constexpr int kIconSides[] = {16, 32, 48, 64};
inline constexpr int kInstalledIconSides[] = {64, 128};

// The picture of view at w x h pixels, 256 colours.
QImage MakeProgramPicture(int w, int h, const TView& view);
// The window icon, in every side of kIconSides. Needs the application object.
QIcon MakeApplicationIcon();
