// Zoom videos: each format encoded from a small sheet and decoded back with
// FFmpeg's own libraries: frame count, size, rate, codec, pixel format, and
// the frames themselves. A cancel and an unwritable target leave no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "tests/VideoDecode.h"
#include "video/VideoEncoder.h"

namespace {
namespace fs = std::filesystem;

// A sheet of `count` frames, each different, with fine detail.
struct TSheet {
    int W, H, Count, Columns;
    std::vector<uint32_t> Pixels;
    TSheet(int w, int h, int count) : W(w), H(h), Count(count), Columns(int(std::sqrt(count)))
    {
        const int rows = (count + Columns - 1) / Columns;
        Pixels.assign(size_t(Columns) * W * size_t(rows) * H, 0xFFFFFFFFu);
        for (int k = 0; k < count; ++k)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Smooth colour and a fine pattern of light and dark,
                    // as in a fractal frame.
                    const uint32_t fine = ((x / 2 + y / 3 + k) % 2) * 50;
                    const uint32_t r = uint32_t((x * 200) / std::max(1, w - 1)) + fine;
                    const uint32_t g = uint32_t((y * 200) / std::max(1, h - 1)) + fine;
                    const uint32_t b = uint32_t((k * 15) % 200) + fine;
                    At(k, x, y) = 0xFF000000u | (r << 16) | (g << 8) | b;
                }
    }
    uint32_t& At(int k, int x, int y)
    {
        return Pixels[size_t((k / Columns) * H + y) * size_t(Columns * W) + size_t((k % Columns) * W + x)];
    }
    TVideoFrame Frame(int k) { return TVideoFrame{&At(k, 0, 0), size_t(Columns * W)}; }
};

// Peak signal-to-noise ratio of a decoded frame against the sheet's cell.
double Psnr(TSheet& sheet, int k, const std::vector<uint8_t>& rgb, int stride)
{
    double sum = 0;
    for (int y = 0; y < sheet.H; ++y)
        for (int x = 0; x < sheet.W; ++x) {
            const uint32_t p = sheet.At(k, x, y);
            const uint8_t* q = &rgb[(size_t(y) * stride + x) * 3];
            for (int c = 0; c < 3; ++c) {
                const double e = double((p >> (16 - 8 * c)) & 0xFF) - q[c];
                sum += e * e;
            }
        }
    const double mse = sum / (double(sheet.W) * sheet.H * 3);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("spirelle-video-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
    fs::path dir;
};
}  // namespace

TEST_F(VideoTest, EveryFormatDecodesBackToTheSheetsFrames)
{
    struct Case {
        TVideoFormat format;
        const char* name;
        AVCodecID codec;
        AVPixelFormat pixels;
        int w, h;
    };
    const Case cases[] = {
        {TVideoFormat::Mp4, "zoom.mp4", AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, 48, 48},
        {TVideoFormat::Mp4, "odd.mp4", AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, 41, 33},
        {TVideoFormat::WebM, "zoom.webm", AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P, 48, 48},
        {TVideoFormat::Apng, "zoom.apng", AV_CODEC_ID_APNG, AV_PIX_FMT_RGB24, 41, 33},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TSheet sheet(k.w, k.h, 12);
        TVideoJob job;
        job.Format = k.format;
        job.Width = k.w;
        job.Height = k.h;
        job.FrameCount = 12;
        job.Frame = [&sheet](int i) { return sheet.Frame(i); };
        std::vector<int> progress;
        job.Progress = [&progress](int done) {
            progress.push_back(done);
            return true;
        };
        const std::string file = (dir / k.name).string();
        ASSERT_TRUE(EncodeVideo(job, file));
        // Steps for the frames going in and coming out: the bar is full
        // only once the file is.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), VideoSteps(12));
        const TDecoded d = Decode(file);
        EXPECT_EQ(d.Codec, k.codec);
        EXPECT_EQ(d.Format, k.pixels);
        EXPECT_EQ(d.Width, EncodedSide(k.format, k.w));
        EXPECT_EQ(d.Height, EncodedSide(k.format, k.h));
        EXPECT_EQ(d.Rate.num * 1, d.Rate.den * 10);  // ten frames a second
        if (k.format != TVideoFormat::Apng) {
            // BT.709, limited range, and said so, as players take HD video to be.
            EXPECT_EQ(d.Primaries, AVCOL_PRI_BT709);
            EXPECT_EQ(d.Transfer, AVCOL_TRC_BT709);
            EXPECT_EQ(d.Matrix, AVCOL_SPC_BT709);
            EXPECT_EQ(d.Range, AVCOL_RANGE_MPEG);
        }
        ASSERT_EQ(d.Frames.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            const double psnr = Psnr(sheet, i, d.Frames[size_t(i)], d.Width);
            if (k.format == TVideoFormat::Apng) EXPECT_EQ(psnr, 99.0) << "frame " << i;  // lossless
            else EXPECT_GE(psnr, 35.0) << "frame " << i;
        }
    }
    EXPECT_EQ(Files().size(), 4u);  // no temporary file left
}

TEST_F(VideoTest, ACancelAndAnUnwritableTargetLeaveNoFile)
{
    TSheet sheet(32, 32, 10);
    TVideoJob job;
    job.Width = 32;
    job.Height = 32;
    job.FrameCount = 10;
    job.Frame = [&sheet](int i) { return sheet.Frame(i); };
    job.Progress = [](int done) { return done < 3; };
    EXPECT_FALSE(EncodeVideo(job, (dir / "cancelled.mp4").string()));
    EXPECT_TRUE(Files().empty());

    job.Progress = nullptr;
    try {
        EncodeVideo(job, (dir / "no-such-folder" / "zoom.mp4").string());
        ADD_FAILURE() << "an unwritable target was written";
    } catch (const EVideoError& e) {
        EXPECT_NE(std::string(e.what()).find("ファイルを作れません"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Files().empty());
}

// The encoders hold frames back for their look-ahead: after the last frame
// went in, most of an H.264 encode is still to come. That part counts in the
// progress, and a cancel there still leaves no file.
TEST_F(VideoTest, TheFlushCountsAndACancelDuringItLeavesNoFile)
{
    TSheet sheet(64, 64, 20);
    TVideoJob job;
    job.Width = 64;
    job.Height = 64;
    job.FrameCount = 20;
    job.Frame = [&sheet](int i) { return sheet.Frame(i); };
    std::vector<int> progress;
    job.Progress = [&progress](int done) {
        progress.push_back(done);
        return true;
    };
    ASSERT_TRUE(EncodeVideo(job, (dir / "whole.mp4").string()));
    // 20 calls as the frames go in, with none written yet; the rest comes
    // from the flush.
    ASSERT_GE(progress.size(), 21u);
    EXPECT_EQ(progress[19], 20);
    EXPECT_EQ(progress.back(), VideoSteps(20));
    fs::remove(dir / "whole.mp4");

    int last = 0;
    job.Progress = [&last](int done) {
        last = done;
        return done < 25;  // cancelled with every frame in and five out
    };
    EXPECT_FALSE(EncodeVideo(job, (dir / "cancelled.mp4").string()));
    EXPECT_EQ(last, 25);
    EXPECT_TRUE(Files().empty());
}
