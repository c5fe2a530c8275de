#pragma once
// A zoom's deep frames find their limit once, from the target, and the
// frames their colours: the last frame's image computed (with the limit
// that finds itself), whose rounds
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

// Whether the target's image has anything to find: the deep limit, or the
// colours (TZoom::ColoursFromTarget).
bool ZoomTargetToFind(const TZoom& zoom);

// Finds them on `threads`: the zoom then carries the target's rounds and
// colours. The target's image, computed and coloured (it is the last
// frame), or nullptr when a signal stopped the work.
std::unique_ptr<TFractalImage> FindZoomTarget(TZoom& zoom, int threads);

// Takes them from a finished frame of the definition `digest` in `folder`
// (a deep one when the limit is to find); false when there is none.
bool ZoomTargetFromFolder(TZoom& zoom, const QString& folder, const QString& digest);

// "色の周期: ln(回数 + 1234) の 0.0567 ごとに 1 回り": a cycle's text.
QString ZoomColoursText(const TZoom& zoom);

// "深いコマの上限: 65535 → 131070": the deep frames' limits, or empty for
// a zoom without deep frames.
QString ZoomLimitText(const TZoom& zoom);
