#include "video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
// Owners of FFmpeg's objects.
struct TCodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TSwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct TOutputFree {
    void operator()(AVFormatContext* f) const
    {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
using TCodecContext = std::unique_ptr<AVCodecContext, TCodecContextFree>;
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;
using TSws = std::unique_ptr<SwsContext, TSwsFree>;
using TOutput = std::unique_ptr<AVFormatContext, TOutputFree>;

// Removes the temporary file unless the encode went through.
struct TPartialFile {
    std::string Name;
    bool Kept = false;
    ~TPartialFile()
    {
        if (!Kept) std::remove(Name.c_str());
    }
};

std::string FfmpegText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void Check(int code, const std::string& what)
{
    if (code < 0) throw EVideoError(what + " (" + FfmpegText(code) + ")");
}

struct TFormatInfo {
    const char* Muxer;
    const char* Encoder;
    AVPixelFormat PixelFormat;
};

TFormatInfo InfoOf(TVideoFormat format)
{
    switch (format) {
    case TVideoFormat::Mp4: return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    case TVideoFormat::WebM: return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P};
    case TVideoFormat::Apng: return {"apng", "apng", AV_PIX_FMT_RGB24};
    }
    return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
}

// Encoder settings: quality high enough that zoom detail survives.
void Tune(TVideoFormat format, AVCodecContext* c)
{
    if (format == TVideoFormat::Mp4) {
        av_opt_set(c->priv_data, "crf", "17", 0);
        av_opt_set(c->priv_data, "preset", "medium", 0);
    } else if (format == TVideoFormat::WebM) {
        c->bit_rate = 0;  // constant quality
        av_opt_set_int(c->priv_data, "crf", 20, 0);
        av_opt_set(c->priv_data, "deadline", "good", 0);
        av_opt_set_int(c->priv_data, "cpu-used", 4, 0);
        av_opt_set_int(c->priv_data, "row-mt", 1, 0);
    }
}

class TEncoder {
public:
    TEncoder(const TVideoJob& job, const std::string& partName) : FJob(job), FInfo(InfoOf(job.Format))
    {
        FWidth = EncodedSide(job.Format, job.Width);
        FHeight = EncodedSide(job.Format, job.Height);
        AVFormatContext* out = nullptr;
        Check(avformat_alloc_output_context2(&out, nullptr, FInfo.Muxer, partName.c_str()),
              "動画の形式を用意できません");
        FOutput.reset(out);
        const AVCodec* codec = avcodec_find_encoder_by_name(FInfo.Encoder);
        if (!codec) throw EVideoError(std::string("この環境の FFmpeg には符号化器 ") + FInfo.Encoder + " がありません");
        FContext.reset(avcodec_alloc_context3(codec));
        if (!FContext) throw EVideoError("メモリが足りません");
        AVCodecContext* c = FContext.get();
        c->width = FWidth;
        c->height = FHeight;
        c->time_base = AVRational{1, job.FramesPerSecond};
        c->framerate = AVRational{job.FramesPerSecond, 1};
        c->pix_fmt = FInfo.PixelFormat;
        c->gop_size = job.FramesPerSecond * 2;
        if (FOutput->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Tune(job.Format, c);
        Check(avcodec_open2(c, codec, nullptr), std::string("符号化器 ") + FInfo.Encoder + " を開けません");
        FStream = avformat_new_stream(FOutput.get(), nullptr);
        if (!FStream) throw EVideoError("メモリが足りません");
        FStream->time_base = c->time_base;
        FStream->avg_frame_rate = c->framerate;
        Check(avcodec_parameters_from_context(FStream->codecpar, c), "動画の設定を書けません");
        if (job.Format == TVideoFormat::Apng) av_opt_set_int(FOutput->priv_data, "plays", 0, 0);  // loops forever
        Check(avio_open(&FOutput->pb, partName.c_str(), AVIO_FLAG_WRITE), "ファイルを作れません");
        Check(avformat_write_header(FOutput.get(), nullptr), "動画の書き出しを始められません");

        FFrame.reset(av_frame_alloc());
        FPacket.reset(av_packet_alloc());
        if (!FFrame || !FPacket) throw EVideoError("メモリが足りません");
        FFrame->format = c->pix_fmt;
        FFrame->width = FWidth;
        FFrame->height = FHeight;
        Check(av_frame_get_buffer(FFrame.get(), 0), "メモリが足りません");
        FSws.reset(sws_getContext(FWidth, FHeight, AV_PIX_FMT_BGRA, FWidth, FHeight, c->pix_fmt,
                                  SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
        if (!FSws) throw EVideoError("色の変換を用意できません");
        FPadded.resize(size_t(FWidth) * size_t(FHeight));
    }

    void Add(int index, const TVideoFrame& source)
    {
        // The frame, its last column and row repeated where the encoded size
        // is larger.
        for (int y = 0; y < FHeight; ++y) {
            const uint32_t* row = source.Pixels + size_t(std::min(y, FJob.Height - 1)) * source.Stride;
            uint32_t* out = FPadded.data() + size_t(y) * size_t(FWidth);
            for (int x = 0; x < FWidth; ++x) out[x] = row[std::min(x, FJob.Width - 1)] | 0xFF000000u;
        }
        Check(av_frame_make_writable(FFrame.get()), "メモリが足りません");
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(FPadded.data())};
        const int strides[1] = {FWidth * 4};
        sws_scale(FSws.get(), planes, strides, 0, FHeight, FFrame->data, FFrame->linesize);
        FFrame->pts = index;
        Send(FFrame.get());
    }

    void Finish()
    {
        Send(nullptr);
        Check(av_write_trailer(FOutput.get()), "動画を書き終えられません");
        Check(avio_closep(&FOutput->pb), "ファイルを閉じられません");
    }

private:
    void Send(AVFrame* frame)
    {
        Check(avcodec_send_frame(FContext.get(), frame), "コマを符号化できません");
        for (;;) {
            const int got = avcodec_receive_packet(FContext.get(), FPacket.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            Check(got, "コマを符号化できません");
            av_packet_rescale_ts(FPacket.get(), FContext->time_base, FStream->time_base);
            FPacket->stream_index = FStream->index;
            Check(av_interleaved_write_frame(FOutput.get(), FPacket.get()), "動画を書き込めません");
        }
    }

    const TVideoJob& FJob;
    TFormatInfo FInfo;
    int FWidth = 0;
    int FHeight = 0;
    TOutput FOutput;
    TCodecContext FContext;
    AVStream* FStream = nullptr;
    TFrame FFrame;
    TPacket FPacket;
    TSws FSws;
    std::vector<uint32_t> FPadded;
};
}  // namespace

int EncodedSide(TVideoFormat format, int side) { return format == TVideoFormat::Apng ? side : side + (side & 1); }

bool EncodeVideo(const TVideoJob& job, const std::string& fileName)
{
    if (job.Width <= 0 || job.Height <= 0 || job.FrameCount <= 0 || job.FramesPerSecond <= 0 || !job.Frame)
        throw EVideoError("動画にするコマがありません");
    av_log_set_level(AV_LOG_ERROR);
    TPartialFile part{fileName + ".part"};
    {
        TEncoder encoder(job, part.Name);
        for (int k = 0; k < job.FrameCount; ++k) {
            encoder.Add(k, job.Frame(k));
            if (job.Progress && !job.Progress(k + 1)) return false;
        }
        encoder.Finish();
    }
    std::error_code error;
    std::filesystem::rename(part.Name, fileName, error);
    if (error) throw EVideoError("動画のファイル名を付けられません (" + error.message() + ")");
    part.Kept = true;
    return true;
}
