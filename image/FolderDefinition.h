#pragma once
// What a folder of frames holds: everything that decides its frames, kept
// as a small text file in the folder, written once by the first run of any
// shard. A run that would make other frames is refused by comparing texts,
// and a frame file says which definition it belongs to. Qt-free.
//
// Format, version 1: these lines, in this order, each ended by "\n".
//
//   Spirelle frames 1
//   command zoom                 zoom or sequence
//   frames 600                   2 to 99999
//   fps 30                       the frame rate a video of them plays at, 1 to 120
//   from-width <plane value>     zoom: the first frame's width; sequence: 0
//   max-iter 0                   zoom: the deep frames' limit (0: as the target says)
//   auto-limit 2                 zoom: 2 when the deep frames go through the
//                                rounds of limits the target's image finds
//                                itself, 1 (older folders) when each takes the
//                                rule's first limit, 0 when the target has one
//   ease both                    zoom, optional: none (absent), in, out or
//                                both: how the pace starts and ends
//   hold 60                      zoom, optional: the last frames that hold
//                                the target (absent: none)
//   colours target               zoom, optional: the target's image chooses
//                                the colours, which the frames carry
//   view                         then the lines of a view text: the zoom's
//                                target, or the sequence's source with its
//                                selection (see SavedView.h)

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ZoomMath.h"
#include "image/SavedView.h"

enum class TFolderCommand { Zoom, Sequence };

struct TFolderDefinition {
    TFolderCommand Command = TFolderCommand::Zoom;
    int32_t Frames = 0;
    int32_t Fps = 0;
    long double FromWidth = 0.0L;
    int32_t DeepMaxIter = 0;
    // With View.AutoLimit: the target's limit found once (auto-limit 2).
    bool LimitFromTarget = true;
    TZoomEase Ease = TZoomEase::None;
    int32_t HoldFrames = 0;
    bool ColoursFromTarget = false;
    TSavedView View;
};

// The definition file's name inside the folder.
inline constexpr const char* kFolderDefinitionName = "spirelle-frames.txt";
// The PNG text key under which a frame names its definition's digest.
inline constexpr const char* kFrameDefinitionKey = "Spirelle-Frames";

std::string WriteFolderDefinition(const TFolderDefinition& definition);

// False with a Japanese message (UTF-8) when the text is not a complete,
// valid definition; `definition` is then untouched.
bool ParseFolderDefinition(std::string_view text, TFolderDefinition& definition, std::string& error);

// The first line in which two definition texts differ, as "LINE" of each
// (a missing line is empty); false when they are equal. Long lines are cut.
bool FirstDifference(std::string_view folder, std::string_view mine, std::string& folderLine, std::string& mineLine);
