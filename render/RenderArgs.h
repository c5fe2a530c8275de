#pragma once
// The command line of spirelle-render, checked completely before anything
// is read or written. Qt-free.
//
//   image IN.png -o OUT.png [--size N|WxH] [--threads T]
//   image --kind K [--julia RE,IM] --centre RE,IM --width W -o OUT.png [--size N|WxH] [--threads T]
//   (image takes --max-iter M|auto and --raw OUT.exr too)
//   sequence IN.png --frames N -o DIR [--shard I/S] [--threads T] [--size N|WxH]
//   zoom (IN.png | --kind K [--julia RE,IM] --centre RE,IM --width W) [--from-width W0]
//        [--frames N | --seconds S | --speed D] [--ease none|in|out|both] [--hold S] [--fps F]
//        [--size N|WxH] [--max-iter M] [--threads T] [--shard I/S] -o DIR|OUT.mp4|OUT.webm|OUT.apng
//   (sequence, zoom and resume take --verbose)
//   (image, sequence and zoom take --level standard|fit|cycle, --period P, --phase F,
//   --smooth yes|no, --samples N)
//   resume DIR [--shard I/S] [--threads T]
//   video DIR -o OUT.mp4|OUT.webm|OUT.apng [--fps F]
//   sheet DIR -o OUT.bmp

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorLevel.h"
#include "core/ComplexType.h"
#include "core/DecimalText.h"
#include "core/ZoomMath.h"
#include "image/SavedView.h"

enum class TRenderCommand { Help, Image, Sequence, Zoom, Resume, Video, Sheet };

struct TRenderArgs {
    TRenderCommand Command = TRenderCommand::Help;
    std::string Input;   // IN.png, or the frames' folder
    std::string Output;  // OUT.png, the frames' folder, the video or the sheet
    // The image's pixels across and down; 0: the saved size (or the
    // default square for a typed location).
    int32_t SizeW = 0;
    int32_t SizeH = 0;
    int32_t Threads = 0;  // 0: the machine's cores
    // A typed location (image without IN.png).
    bool Typed = false;
    TViewKind Kind = TViewKind::Manderu;
    TComplex JuliaC{0.0L, 0.0L};
    TComplex Centre{0.0L, 0.0L};
    std::string CentreRe;  // as typed, every digit
    std::string CentreIm;
    long double Width = 0.0L;
    int32_t MaxIter = 0;    // 0: the rule (or a deep view's own limit)
    bool AutoIter = false;  // --max-iter auto: a deep view's limit finds itself
    std::string Raw;        // image: the counts as OpenEXR too
    // The colouring, each part as the view has it unless given.
    std::optional<TLevelMode> Level;
    std::optional<double> Period;
    std::optional<double> Phase;
    std::optional<bool> Smooth;
    // Samples a pixel (N x N), as the view has it unless given.
    std::optional<int32_t> Samples;
    // Shading over the colours: slopes (strength, angle, elevation) and the
    // glow (strength, width), each over the view's own when given.
    std::optional<TShading> Slopes;
    std::optional<TShading> Glow;
    // sequence and zoom; zoom: 0 with a speed, the frames then following
    // from the depth
    int32_t Frames = 0;
    int32_t ShardIndex = 0;
    int32_t ShardCount = 1;
    // zoom: the first frame's width (0: the kind's home view's) and
    // whether the frames go straight into a video file
    long double FromWidth = 0.0L;
    bool ToVideo = false;
    // zoom: the pace (doublings a second, when the frames are not given),
    // its easing, and the target held at the end for HoldSeconds
    long double Speed = 0.0L;
    TZoomEase Ease = TZoomEase::Both;
    long double HoldSeconds = 0.0L;
    // sequence, zoom and resume: every frame's line with its pixels' hash
    bool Verbose = false;
    // video and zoom; video takes a folder's own rate unless given
    int32_t Fps = 10;
    bool FpsGiven = false;
};

inline constexpr int32_t kMaxRenderSide = kMaxSavedSide;
inline constexpr int32_t kMaxRenderThreads = kMaxSavedThreads;
inline constexpr int32_t kMaxRenderFrames = 99999;  // five digits in the frame names
inline constexpr int32_t kDefaultTypedSize = 200;   // the new image dialog's default width
inline constexpr int32_t kMaxFps = 120;
inline constexpr int32_t kDefaultZoomFps = 30;   // the frame rate of video players
inline constexpr int32_t kDefaultVideoFps = 10;  // a sequence's frames, and a folder that says none
// A zoom given no length (--frames, --seconds): 3 doublings a second, 1.07
// times a frame at 30 frames a second (colours that move more each frame
// than 1.08 times a frame lets them are hard to follow), held on the
// target for 2 seconds.
inline constexpr long double kDefaultZoomSpeed = 3.0L;
inline constexpr long double kDefaultZoomHold = 2.0L;
// A zoom's frames take at least 2 x 2 samples a pixel unless told: against
// 6 x 6, one sample is 30 levels off on average in the seahorse valley's
// filaments and shimmers from frame to frame; 2 x 2 is 12 off for 2.6
// times the time (3 x 3: 9 for 4.7 times).
inline constexpr int32_t kDefaultZoomSamples = 2;

// False with a Japanese message (UTF-8) naming the problem.
bool ParseRenderArgs(const std::vector<std::string>& args, TRenderArgs& out, std::string& error);

// The usage text (UTF-8).
std::string RenderUsage();
