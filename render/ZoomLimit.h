#pragma once
// A zoom's deep frames find their limit once, from the target: the last
// frame's image computed with the limit that finds itself, whose rounds
// every deep frame then goes through, so that each frame is the image of
// its own view text and the limit never falls along the zoom. A folder
// holding a finished deep frame of its definition gives them back without
// that work.

#include <QString>
#include <memory>

#include "image/FractalImage.h"
#include "image/ZoomFrames.h"

// Whether frame k is deep.
bool ZoomFrameIsDeep(const TZoom& zoom, int k);

// Whether the zoom's deep limit is still to find.
bool ZoomLimitToFind(const TZoom& zoom);

// Finds it on `threads`: the zoom then carries the target's rounds. The
// target's image, computed (it is the last frame), or nullptr when a
// signal stopped the work.
std::unique_ptr<TFractalImage> FindZoomLimit(TZoom& zoom, int threads);

// Takes the rounds from a finished deep frame of the definition `digest`
// in `folder`; false when there is none.
bool ZoomLimitFromFolder(TZoom& zoom, const QString& folder, const QString& digest);

// "深いコマの上限: 65535 → 131070": the deep frames' limits, or empty for
// a zoom without deep frames.
QString ZoomLimitText(const TZoom& zoom);
