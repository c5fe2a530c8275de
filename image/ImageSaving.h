#pragma once
// An image's view on disk: the PNG that carries its view text, and reading
// a saved view back. TFractalImage::Saved, SavePng and FromSaved are defined
// beside these, in ImageSaving.cpp. Qt Core and Gui only.

#include <QString>

#include "deep/DeepView.h"
#include "image/SavedView.h"

// A saved deep view's centre and offsets. Throws EFractalError.
TDeepView DeepViewOf(const TSavedView& view);

// The PNG text of a view, as QString.
QString SavedViewText(const TSavedView& view);

// The view a PNG carries. Throws EFractalError with a Japanese message when
// the file is not a whole PNG, carries no view, or its view is damaged.
TSavedView ReadSavedView(const QString& fileName);
