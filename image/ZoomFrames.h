#pragma once
// The frames of a zoom video: every frame shows the target's centre and
// angle, its width going from the first frame's to the target's at the
// zoom's pace, then held on the target. Each frame is 80-bit or deep by the one rule
// every view follows; the deep frames keep the target's centre at the
// target's precision, so that one reference orbit serves them all.
// Qt-free.

#include <cstdint>
#include <string>

#include "core/ZoomMath.h"
#include "image/SavedView.h"

struct TZoom {
    TSavedView Target;          // the last frame, at the frames' size and colouring
    long double FromWidth = 0;  // the first frame's horizontal span
    int32_t Frames = 0;         // all of them, the held ones too
    TZoomEase Ease = TZoomEase::None;
    int32_t HoldFrames = 0;  // the last ones, each the target itself (fewer than Frames - 1)
    // Whether the target's image chooses the colours (FindZoomColours): the
    // frames then carry them, the target's own not yet.
    bool ColoursFromTarget = false;
    // The deep frames' limit; 0: each takes the rule's, or a saved deep
    // target's own limit (one it was seen with), or goes through the rounds
    // of limits the target was computed in.
    int32_t DeepMaxIter = 0;
    // A target whose limit finds itself (AutoLimit) has it found once, its
    // image's rounds then gone through by every deep frame (FindZoomTarget
    // sets them); false for older folders, whose deep frames each take the
    // rule's limit.
    bool LimitFromTarget = true;
};

// The frames that move: the first to the first of the target's.
inline int32_t ZoomMovingFrames(const TZoom& zoom) { return zoom.Frames - zoom.HoldFrames; }

// False with a Japanese message (UTF-8) when the zoom cannot be made: fewer
// than two moving frames, a first width not wider than the target's, or a target
// that is not a view.
bool CheckZoom(const TZoom& zoom, std::string& error);

// Frame k's view (0 <= k < Frames), without a selection. False with a
// Japanese message when it cannot be made.
bool ZoomFrameView(const TZoom& zoom, int32_t k, TSavedView& out, std::string& error);

// The deepest frame's limit when it is deep (the reference orbit's length
// that serves every frame), else 0.
int32_t ZoomDeepestLimit(const TZoom& zoom);
