#pragma once
// A video file decoded back with FFmpeg's own libraries, as a player
// honouring its colour tags would show it. For tests.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

struct TDecoded {
    AVCodecID Codec = AV_CODEC_ID_NONE;
    AVColorPrimaries Primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic Transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace Matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange Range = AVCOL_RANGE_UNSPECIFIED;
    AVPixelFormat Format = AV_PIX_FMT_NONE;
    int Width = 0, Height = 0;
    AVRational Rate{0, 1};
    std::vector<std::vector<uint8_t>> Frames;  // RGB24
};

// Every frame of the file's best video stream, as RGB24; failures are test failures.
TDecoded Decode(const std::string& file);
