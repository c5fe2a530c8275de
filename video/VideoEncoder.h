#pragma once
// Zoom videos: the frames of a sequence encoded through FFmpeg's libraries
// as MP4 (H.264), WebM (VP9) or animated PNG. Nothing here knows of the
// windows: the frames come one at a time from a callback, so no second copy
// of all frames is ever held. FFmpeg's headers stay inside this folder.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

enum class TVideoFormat { Mp4, WebM, Apng };

// One frame's pixels: rows of 32-bit 0xAARRGGBB values (Qt's RGB32).
struct TVideoFrame {
    const uint32_t* Pixels = nullptr;
    size_t Stride = 0;  // pixels from one row to the next
};

// A failure, with a Japanese message in UTF-8.
class EVideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TVideoJob {
    TVideoFormat Format = TVideoFormat::Mp4;
    int Width = 0;  // one frame
    int Height = 0;
    int FrameCount = 0;
    int FramesPerSecond = 10;
    std::function<TVideoFrame(int index)> Frame;
    // With the steps done of VideoSteps(FrameCount), whenever that grows;
    // false cancels the encode.
    std::function<bool(int done)> Progress;
};

// Encodes the frames in order into fileName. Writes to a temporary file
// beside it and renames that at the end, so a failure or a cancel leaves no
// file behind. False when cancelled; throws EVideoError on a failure.
//
// H.264 and VP9 in 4:2:0 need even sides: an odd width or height gets one
// more column or row, a copy of the last one.
bool EncodeVideo(const TVideoJob& job, const std::string& fileName);

// The progress steps of an encode: each frame counts once going into the
// encoder and once coming out of it.
inline int VideoSteps(int frameCount) { return 2 * frameCount; }

// The memory the encoder itself takes for frames of that size, at most.
uint64_t EncoderMemory(TVideoFormat format, int width, int height);
inline constexpr int kEncoderThreads = 4;

// The encoded size of a frame for that format.
int EncodedSide(TVideoFormat format, int side);
