#pragma once
// A saved view drawn at another size: the same centre and horizontal span,
// the height following the pixels' aspect (pixels stay square), and a
// selection square kept where it was in the plane. Qt-free.

#include <cstdint>

#include "image/SavedView.h"

// Keeps the corners bit for bit when the aspect does not change.
void ResizeView(TSavedView& view, int32_t w, int32_t h);
