#pragma once
// The command line of spirelle-render, checked completely before anything
// is read or written. Qt-free.
//
//   image IN.png -o OUT.png [--size N] [--threads T]
//   image --kind K [--julia RE,IM] --centre RE,IM --width W -o OUT.png [--size N] [--threads T]
//   (image takes --max-iter M|auto and --raw OUT.exr too)
//   sequence IN.png --frames N -o DIR [--shard I/S] [--threads T]
//   (image and sequence take --level standard|fit|cycle, --period P, --smooth yes|no)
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
#include "image/SavedView.h"

enum class TRenderCommand { Help, Image, Sequence, Video, Sheet };

struct TRenderArgs {
    TRenderCommand Command = TRenderCommand::Help;
    std::string Input;    // IN.png, or the frames' folder
    std::string Output;   // OUT.png, the frames' folder, the video or the sheet
    int32_t Size = 0;     // 0: the saved size (or the default for a typed location)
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
    std::optional<bool> Smooth;
    // sequence
    int32_t Frames = 0;
    int32_t ShardIndex = 0;
    int32_t ShardCount = 1;
    // video
    int32_t Fps = 10;
};

inline constexpr int32_t kMaxRenderSide = kMaxSavedSide;
inline constexpr int32_t kMaxRenderThreads = kMaxSavedThreads;
inline constexpr int32_t kMaxRenderFrames = 99999;  // five digits in the frame names
inline constexpr int32_t kDefaultTypedSize = 200;   // the new image dialog's default width
inline constexpr int32_t kMaxFps = 120;

// False with a Japanese message (UTF-8) naming the problem.
bool ParseRenderArgs(const std::vector<std::string>& args, TRenderArgs& out, std::string& error);

// The usage text (UTF-8).
const char* RenderUsage();
