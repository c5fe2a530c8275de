/*
 * Decodes a video file into packed RGB24 frames, along with the codec, size, rate and colour tags
 * its stream declares. Packets of the best video stream go to the decoder one at a time, and the
 * frames that are ready are converted after each. If the file does not open or has no video
 * stream, the result comes back without frames.
 */
#include "tests/VideoDecode.h"

#include <gtest/gtest.h>

#include <memory>

TDecoded Decode(const std::string& file)
{
    TDecoded d;
    AVFormatContext* in = nullptr;
    EXPECT_EQ(avformat_open_input(&in, file.c_str(), nullptr, nullptr), 0);
    if (!in) return d;
    // Closes the input on each return from here on; it keeps the address of `in`, which is
    // declared earlier and so outlives it.
    std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closeIn(&in, avformat_close_input);
    EXPECT_GE(avformat_find_stream_info(in, nullptr), 0);
    const int s = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    EXPECT_GE(s, 0);
    if (s < 0) return d;
    AVStream* st = in->streams[s];
    d.Codec = st->codecpar->codec_id;
    d.Format = AVPixelFormat(st->codecpar->format);
    d.Width = st->codecpar->width;
    d.Height = st->codecpar->height;
    d.Rate = st->avg_frame_rate;
    d.Primaries = st->codecpar->color_primaries;
    d.Transfer = st->codecpar->color_trc;
    d.Matrix = st->codecpar->color_space;
    d.Range = st->codecpar->color_range;
    const AVCodec* codec = avcodec_find_decoder(d.Codec);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, st->codecpar);
    EXPECT_EQ(avcodec_open2(c, codec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&] {
        while (avcodec_receive_frame(c, frame) == 0) {
            // Rows are packed without padding: 640 x 360 takes 640 * 3 * 360 = 691200 bytes.
            std::vector<uint8_t> rgb(size_t(frame->width) * frame->height * 3);
            SwsContext* sws = sws_getContext(
                frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
            // As a player that honours the stream's colour tags.
            if (frame->colorspace != AVCOL_SPC_UNSPECIFIED && frame->colorspace != AVCOL_SPC_RGB) {
                const int* matrix = sws_getCoefficients(frame->colorspace);
                // The source range follows the frame's tag, while the RGB output is full range; 0
                // and 1 << 16 leave brightness, contrast and saturation unchanged.
                sws_setColorspaceDetails(sws, matrix, frame->color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, 1 << 16,
                                         1 << 16);
            }
            uint8_t* planes[1] = {rgb.data()};
            const int strides[1] = {frame->width * 3};
            sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
            sws_freeContext(sws);
            d.Frames.push_back(std::move(rgb));
        }
    };
    while (av_read_frame(in, pkt) >= 0) {
        if (pkt->stream_index == s) {
            avcodec_send_packet(c, pkt);
            drain();
        }
        av_packet_unref(pkt);
    }
    // A null packet signals the end of the stream, so the decoder gives out the frames it still
    // holds back.
    avcodec_send_packet(c, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&c);
    return d;
}
