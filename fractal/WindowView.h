#pragma once
// What a fractal window saves of itself in a PNG, and the window that a
// saved view makes again.

#include <QString>

#include "image/FractalImage.h"

class TfrmManderu;

// The window's kind, size, threads, view, constant, colours and limit.
TSavedView SavedViewOf(const TfrmManderu* window);

// A new window of the saved class with the saved size, threads, view,
// constant and colours, named and placed like any new window, computing.
// Refused before any window exists when its buffers would not fit.
TfrmManderu* OpenSavedView(const TSavedView& view);
