/*
 * Turns frames pulled one by one from a callback into a finished video file. EncodeVideo checks
 * the job, builds a TEncoder on a temporary file, passes the frames to Add in order, calls Finish
 * once and then renames the file. Inside the encoder a frame is padded, converted to the codec's
 * pixel format and sent, and the packets that come out go straight to the muxer. Failures travel
 * up as EVideoError, while a stop requested between packets travels as TCancelled and ends as a
 * false result. FFmpeg's objects sit in owning pointers, so leaving early by either route releases
 * them.
 */
#include "video/VideoEncoder.h"

#include "core/Translate.h"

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
        // Freeing the format context does not close its file, so that comes first. After Finish
        // the pointer is already null and the file is not closed twice.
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

// Thrown when the progress callback asks to stop.
struct TCancelled {};

std::string FfmpegText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void Check(int code, const std::string& what)
{
    // FFmpeg reports failure as a negative code; zero and positive results pass.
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
    // Reached only by a value outside the enumeration, which is treated as MP4.
    return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
}

// Encoder settings: quality high enough that zoom detail survives.
void Tune(TVideoFormat format, AVCodecContext* c)
{
    // The encoders' memory grows with their threads, and by default they take
    // one and a half per core: four keep it the same on every machine
    // (EncoderMemory) at little cost in time.
    if (format != TVideoFormat::Apng) c->thread_count = kEncoderThreads;
    if (format == TVideoFormat::Mp4) {
        av_opt_set(c->priv_data, "crf", "17", 0);
        av_opt_set(c->priv_data, "preset", "medium", 0);
    } else if (format == TVideoFormat::WebM) {
        // With a bit rate set, libvpx would weigh it against crf; at zero, crf alone decides.
        c->bit_rate = 0;  // constant quality
        av_opt_set_int(c->priv_data, "crf", 20, 0);
        av_opt_set(c->priv_data, "deadline", "good", 0);
        av_opt_set_int(c->priv_data, "cpu-used", 4, 0);
        av_opt_set_int(c->priv_data, "row-mt", 1, 0);
    }
}

class TEncoder {
public:
    // written: after each packet the encoder has put out; false stops the encode.
    TEncoder(const TVideoJob& job, const std::string& partName, std::function<bool()> written)
        : FJob(job), FInfo(InfoOf(job.Format)), FWritten(std::move(written))
    {
        // From here on FWidth and FHeight are the encoded size, which may be one larger than the
        // job's; Add bridges the difference.
        FWidth = EncodedSide(job.Format, job.Width);
        FHeight = EncodedSide(job.Format, job.Height);
        AVFormatContext* out = nullptr;
        // The muxer is given by name because the temporary file's ending says nothing about the
        // format.
        Check(avformat_alloc_output_context2(&out, nullptr, FInfo.Muxer, partName.c_str()),
              TrText("VideoEncoder", "動画の形式を用意できません"));
        FOutput.reset(out);
        const AVCodec* codec = avcodec_find_encoder_by_name(FInfo.Encoder);
        if (!codec)
            throw EVideoError(
                Args(TrText("VideoEncoder", "この環境の FFmpeg には符号化器 %1 がありません"), FInfo.Encoder));
        FContext.reset(avcodec_alloc_context3(codec));
        if (!FContext) throw EVideoError(TrText("VideoEncoder", "メモリが足りません"));
        AVCodecContext* c = FContext.get();
        c->width = FWidth;
        c->height = FHeight;
        // One tick is one frame, so Add can use the frame index as its timestamp: at 10 frames per
        // second, index 25 lies at 2.5 seconds.
        c->time_base = AVRational{1, job.FramesPerSecond};
        c->framerate = AVRational{job.FramesPerSecond, 1};
        c->pix_fmt = FInfo.PixelFormat;
        if (FInfo.PixelFormat == AV_PIX_FMT_YUV420P) {
            // Players take HD video for BT.709 whatever it says; so it is
            // converted with that matrix, and says so.
            c->color_primaries = AVCOL_PRI_BT709;
            c->color_trc = AVCOL_TRC_BT709;
            c->colorspace = AVCOL_SPC_BT709;
            c->color_range = AVCOL_RANGE_MPEG;
        }
        // A key frame at least every two seconds, which is 20 frames at 10 per second, keeps
        // seeking quick.
        c->gop_size = job.FramesPerSecond * 2;
        // Some containers keep the codec's headers once in the file header instead of in the
        // stream. The encoder has to know this before it is opened.
        if (FOutput->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Tune(job.Format, c);
        Check(avcodec_open2(c, codec, nullptr),
              Args(TrText("VideoEncoder", "符号化器 %1 を開けません"), FInfo.Encoder));
        FStream = avformat_new_stream(FOutput.get(), nullptr);
        if (!FStream) throw EVideoError(TrText("VideoEncoder", "メモリが足りません"));
        FStream->time_base = c->time_base;
        FStream->avg_frame_rate = c->framerate;
        // Copied only after the encoder is open, since opening it fills in the header data the
        // muxer needs.
        Check(avcodec_parameters_from_context(FStream->codecpar, c), TrText("VideoEncoder", "動画の設定を書けません"));
        if (job.Format == TVideoFormat::Apng) av_opt_set_int(FOutput->priv_data, "plays", 0, 0);  // loops forever
        Check(avio_open(&FOutput->pb, partName.c_str(), AVIO_FLAG_WRITE),
              TrText("VideoEncoder", "ファイルを作れません"));
        // Writing the header may replace the stream's time base with one the muxer prefers, which
        // is why Send rescales timestamps.
        Check(avformat_write_header(FOutput.get(), nullptr), TrText("VideoEncoder", "動画の書き出しを始められません"));

        FFrame.reset(av_frame_alloc());
        FPacket.reset(av_packet_alloc());
        if (!FFrame || !FPacket) throw EVideoError(TrText("VideoEncoder", "メモリが足りません"));
        FFrame->format = c->pix_fmt;
        FFrame->width = FWidth;
        FFrame->height = FHeight;
        Check(av_frame_get_buffer(FFrame.get(), 0), TrText("VideoEncoder", "メモリが足りません"));
        // Source and target have the same size, so only the pixel format changes. BGRA is how
        // 0xAARRGGBB values lie in memory on a little-endian machine.
        FSws.reset(sws_getContext(FWidth, FHeight, AV_PIX_FMT_BGRA, FWidth, FHeight, c->pix_fmt,
                                  SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
        if (!FSws) throw EVideoError(TrText("VideoEncoder", "色の変換を用意できません"));
        if (FInfo.PixelFormat == AV_PIX_FMT_YUV420P) {
            // Full-range RGB in, BT.709 limited-range YUV out.
            const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
            // The 1 marks the source as full range and the 0 after the second table marks the
            // target as limited. Brightness stays at 0; contrast and saturation are 16.16 fixed
            // point, so 1 << 16 means unchanged.
            if (sws_setColorspaceDetails(FSws.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16) < 0)
                throw EVideoError(TrText("VideoEncoder", "色の変換を用意できません"));
        }
        FPadded.resize(size_t(FWidth) * size_t(FHeight));
    }

    void Add(int index, const TVideoFrame& source)
    {
        // The frame, its last column and row repeated where the encoded size
        // is larger.
        for (int y = 0; y < FHeight; ++y) {
            // For a job 601 pixels wide the encoded width is 602, and x = 601 reads column 600
            // again. Rows are clamped the same way, so nothing beyond the source is read.
            const uint32_t* row = source.Pixels + size_t(std::min(y, FJob.Height - 1)) * source.Stride;
            uint32_t* out = FPadded.data() + size_t(y) * size_t(FWidth);
            for (int x = 0; x < FWidth; ++x) out[x] = row[std::min(x, FJob.Width - 1)] | 0xFF000000u;
        }
        // The encoder may still hold a reference to the previous picture for its look-ahead. This
        // gives the frame a new buffer in that case; without it, the next conversion would
        // overwrite a picture not yet encoded.
        Check(av_frame_make_writable(FFrame.get()), TrText("VideoEncoder", "メモリが足りません"));
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(FPadded.data())};
        const int strides[1] = {FWidth * 4};
        sws_scale(FSws.get(), planes, strides, 0, FHeight, FFrame->data, FFrame->linesize);
        FFrame->pts = index;
        Send(FFrame.get());
    }

    void Finish()
    {
        // A null frame tells the encoder that no more will come, and Send then collects the
        // packets it held back. Add must not be called afterwards.
        Send(nullptr);
        Check(av_write_trailer(FOutput.get()), TrText("VideoEncoder", "動画を書き終えられません"));
        // Closed here and not left to the destructor, so that an error on the last flush is
        // reported before the file gets its final name.
        Check(avio_closep(&FOutput->pb), TrText("VideoEncoder", "ファイルを閉じられません"));
    }

private:
    void Send(AVFrame* frame)
    {
        // The loop below empties the encoder on each call, so it is ready to accept the next frame
        // here.
        Check(avcodec_send_frame(FContext.get(), frame), TrText("VideoEncoder", "コマを符号化できません"));
        for (;;) {
            const int got = avcodec_receive_packet(FContext.get(), FPacket.get());
            // EAGAIN means the encoder wants another frame first; EOF means it is drained after
            // the null frame. Both are normal ends.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            Check(got, TrText("VideoEncoder", "コマを符号化できません"));
            // If the muxer chose 1/10240 for a video of 10 frames per second, timestamp 3 becomes
            // 3072.
            av_packet_rescale_ts(FPacket.get(), FContext->time_base, FStream->time_base);
            FPacket->stream_index = FStream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same one
            // serves the next round.
            Check(av_interleaved_write_frame(FOutput.get(), FPacket.get()),
                  TrText("VideoEncoder", "動画を書き込めません"));
            // An exception, because this may be deep inside Add or Finish; EncodeVideo catches it.
            if (!FWritten()) throw TCancelled{};
        }
    }

    // Only a reference: the job must outlive the encoder.
    const TVideoJob& FJob;
    TFormatInfo FInfo;
    std::function<bool()> FWritten;
    int FWidth = 0;
    int FHeight = 0;
    TOutput FOutput;
    TCodecContext FContext;
    // Belongs to FOutput and is freed with it.
    AVStream* FStream = nullptr;
    TFrame FFrame;
    TPacket FPacket;
    TSws FSws;
    std::vector<uint32_t> FPadded;
};
}  // namespace

uint64_t EncoderMemory(TVideoFormat format, int width, int height)
{
    // Measured peaks with four threads, 50 frames: H.264 and VP9 at 600,
    // 1200 and 2400 pixels 70 to 100, 237 and 790 to 830 MB.
    const uint64_t pixels = uint64_t(EncodedSide(format, width)) * uint64_t(EncodedSide(format, height));
    // A 600 by 600 MP4 gives 360,000 pixels times 160 bytes plus 64 MiB, about 125 MB. The 64-bit
    // arithmetic keeps large sizes from overflowing.
    const uint64_t perPixel = format == TVideoFormat::Apng ? 16 : 160;
    return (uint64_t(64) << 20) + perPixel * pixels;
}

// Adding the lowest bit rounds odd sides up: 601 becomes 602 and 600 stays. APNG stores full RGB
// and keeps its size.
int EncodedSide(TVideoFormat format, int side) { return format == TVideoFormat::Apng ? side : side + (side & 1); }

bool EncodeVideo(const TVideoJob& job, const std::string& fileName)
{
    if (job.Width <= 0 || job.Height <= 0 || job.FrameCount <= 0 || job.FramesPerSecond <= 0 || !job.Frame)
        throw EVideoError(TrText("VideoEncoder", "動画にするコマがありません"));
    av_log_set_level(AV_LOG_ERROR);
    // Declared before the encoder, so it is destroyed after it: the file is closed before it is
    // removed.
    TPartialFile part{fileName + ".part"};
    // Progress in steps: one for each frame handed to the encoder and one
    // for each frame it has written out. The encoders hold frames back for
    // their look-ahead, so a good part of the work comes after the last
    // frame went in, and a cancel is heard there too.
    int sent = 0, written = 0;
    // Packets are capped at the frame count so that progress cannot pass VideoSteps: for 10
    // frames, at most 20.
    auto report = [&] { return !job.Progress || job.Progress(sent + std::min(written, job.FrameCount)); };
    try {
        TEncoder encoder(job, part.Name, [&] {
            ++written;
            return report();
        });
        for (int k = 0; k < job.FrameCount; ++k) {
            // The pixels need to stay valid only until Add returns, as it copies them before
            // encoding.
            encoder.Add(k, job.Frame(k));
            ++sent;
            if (!report()) return false;
        }
        encoder.Finish();
        // Brings the last report to the full step count even if the encoder put out fewer packets
        // than frames. A false answer here still cancels.
        written = job.FrameCount;
        if (!report()) return false;
    } catch (const TCancelled&) {
        return false;
    }
    std::error_code error;
    // The encoder is gone by now and the file closed. An existing file of that name is replaced.
    std::filesystem::rename(part.Name, fileName, error);
    if (error)
        throw EVideoError(Args(TrText("VideoEncoder", "動画のファイル名を付けられません (%1)"), error.message()));
    // Set only after the rename, so that a failed one still removes the temporary file.
    part.Kept = true;
    return true;
}
