// spirelle-render zoom: every frame equals the renderer's image of the view
// it carries, 80-bit and deep, square or not, whatever the threads and
// shards; one reference orbit serves the deep frames; a folder resumes; a
// video gets the frames in order, and a stop leaves no file behind.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <map>

#include "base/ImageFile.h"
#include "base/Memory.h"
#include "exr/RawCounts.h"
#include "deep/DeepImage.h"
#include "deep/OrbitCache.h"
#include "image/FractalImage.h"
#include "image/ImageSaving.h"
#include "image/ViewDepth.h"
#include "render/Commands.h"
#include "render/FrameFolder.h"
#include "render/RenderArgs.h"
#include "tests/DeepPoints.h"
#include "tests/RenderChild.h"
#include "tests/TestSupport.h"
#include "tests/VideoDecode.h"

using ZoomRenderTest = AppTest;

namespace {
QString Centre() { return QStringLiteral("%1,%2").arg(QLatin1String(kSeahorseRe), QLatin1String(kSeahorseIm)); }

// The renderer's image of the view a frame file carries.
QImage ImageOfItsView(const QString& frame, const QString& out, const QStringList& more = {})
{
    const TRun r = Render(QStringList{"image", frame, "-o", out, "--threads", "2"} + more);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    return Rgb32(out);
}
}  // namespace

TEST_F(ZoomRenderTest, FramesEqualTheImagesOfTheirViewsAndResume)
{
    constexpr int kFrames = 10;
    const QString all = dir->filePath(QStringLiteral("all"));
    TRun r = Render({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-24", "--frames",
                     QString::number(kFrames), "--size", "48x27", "--threads", "1", "-o", all});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Files(all).size(), kFrames + 1);  // and the folder's definition
    // Every deep frame from one orbit.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("完了: 新たに 10 コマ、既にあった 0 コマ（参照軌道 1 本）")))
        << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("（コマ 10/10、"))) << r.Err.toStdString();

    int wall = -1;
    for (int k = 0; k < kFrames; ++k) {
        const TSavedView v = ReadSavedView(QDir(all).filePath(FrameFileName(k)));
        EXPECT_EQ(v.Width, 48);
        EXPECT_EQ(v.Height, 27);
        if (v.Deep && wall < 0) wall = k;
        EXPECT_EQ(v.Deep, wall >= 0) << k;
    }
    ASSERT_GT(wall, 1);
    for (int k : {0, wall - 1, wall, kFrames - 1}) {
        SCOPED_TRACE(k);
        const QString frame = QDir(all).filePath(FrameFileName(k));
        EXPECT_EQ(ImageOfItsView(frame, dir->filePath(QStringLiteral("again%1.png").arg(k))), Rgb32(frame));
    }

    // Shards and thread counts: the same files' pixels and views.
    const QString shards = dir->filePath(QStringLiteral("shards"));
    for (int i = 0; i < 3; ++i) {
        r = Render({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-24", "--frames",
                    QString::number(kFrames), "--size", "48x27", "--threads", QString::number(i + 1), "--shard",
                    QStringLiteral("%1/3").arg(i), "-o", shards});
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QStringLiteral(" 描画 ")), (kFrames - i + 2) / 3) << r.Err.toStdString();
    }
    for (int k = 0; k < kFrames; ++k) {
        const QString a = QDir(all).filePath(FrameFileName(k)), b = QDir(shards).filePath(FrameFileName(k));
        EXPECT_EQ(Rgb32(a), Rgb32(b)) << k;
        EXPECT_EQ(SavedViewText(ReadSavedView(a)), SavedViewText(ReadSavedView(b))) << k;
    }

    // Two frames gone: only they are computed again, and come back the same.
    const QImage third = Rgb32(QDir(all).filePath(FrameFileName(3)));
    const QImage eighth = Rgb32(QDir(all).filePath(FrameFileName(8)));
    QFile::remove(QDir(all).filePath(FrameFileName(3)));
    QFile::remove(QDir(all).filePath(FrameFileName(8)));
    r = Render({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-24", "--frames",
                QString::number(kFrames), "--size", "48x27", "--threads", "2", "-o", all});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(QStringLiteral(" 描画 ")), 2) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(QStringLiteral(" スキップ ")), 8) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(QDir(all).filePath(FrameFileName(3))), third);
    EXPECT_EQ(Rgb32(QDir(all).filePath(FrameFileName(8))), eighth);

    // A saved deep view as the target, at another size: its last frame is
    // the image of that view at that size.
    const QString target = QDir(all).filePath(FrameFileName(kFrames - 1));
    const QString fromPng = dir->filePath(QStringLiteral("frompng"));
    r = Render({"zoom", target, "--frames", "4", "--from-width", "1e-12", "--size", "40x30", "-o", fromPng});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(ImageOfItsView(target, dir->filePath(QStringLiteral("resized.png")), {"--size", "40x30"}),
              Rgb32(QDir(fromPng).filePath(FrameFileName(3))));
    for (int k = 0; k < 3; ++k) {
        const QString frame = QDir(fromPng).filePath(FrameFileName(k));
        EXPECT_EQ(ImageOfItsView(frame, dir->filePath(QStringLiteral("p%1.png").arg(k))), Rgb32(frame)) << k;
    }
}

// Frames of several samples a pixel carry them in their views and are the
// images of those views, 80-bit and deep.
TEST_F(ZoomRenderTest, FramesWithSamplesEqualTheImagesOfTheirViews)
{
    const QString out = dir->filePath(QStringLiteral("sampled"));
    const TRun r = Render({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-20", "--frames", "4",
                           "--size", "32x18", "--samples", "2", "-o", out});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    for (const int k : {0, 3}) {
        SCOPED_TRACE(k);
        const QString frame = QDir(out).filePath(FrameFileName(k));
        const TSavedView v = ReadSavedView(frame);
        EXPECT_EQ(v.Samples, 2);
        EXPECT_EQ(v.Deep, k == 3);
        EXPECT_EQ(ImageOfItsView(frame, dir->filePath(QStringLiteral("again%1.png").arg(k))), Rgb32(frame));
    }
}

// A typed zoom to a minibrot finds its deep limit once, from the target:
// every deep frame goes through the target's rounds (the limit never falls),
// the last frame is the image of its view and shows the minibrot as the
// truth at 2^21 does, and a resumed folder takes the rounds from a frame it
// holds instead of finding them again.
TEST_F(ZoomRenderTest, ATypedZoomToAMinibrotEndsOnIt)
{
    constexpr int kFrames = 8;
    const QString out = dir->filePath(QStringLiteral("minibrot"));
    const QStringList zoom{"zoom",
                           "--kind",
                           "mandelbrot",
                           "--centre",
                           QStringLiteral("%1,%2").arg(QLatin1String(kNucleusRe), QLatin1String(kNucleusIm)),
                           "--width",
                           "3e-32",
                           "--frames",
                           QString::number(kFrames),
                           "--size",
                           "96x54",
                           "-o",
                           out};
    TRun r = Render(zoom);
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QString last = QDir(out).filePath(FrameFileName(kFrames - 1));
    const TSavedView target = ReadSavedView(last);
    ASSERT_TRUE(target.Deep);
    ASSERT_GE(target.Rounds.size(), 3u);
    QStringList limits;
    for (const int32_t limit : target.Rounds) limits << QString::number(limit);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("深いコマの上限: %1（目標の画像から、").arg(limits.join(" → "))))
        << r.Err.toStdString();
    int32_t before = 0;
    for (int k = 0; k < kFrames; ++k) {
        const TSavedView v = ReadSavedView(QDir(out).filePath(FrameFileName(k)));
        EXPECT_GE(v.MaxIter, before) << k;
        before = v.MaxIter;
        if (v.Deep) EXPECT_EQ(v.Rounds, target.Rounds) << k;
    }

    // The image of its view, which is escaped or not as the truth at 2^21
    // says but for at most 1 % of the pixels.
    const QString counts = dir->filePath(QStringLiteral("counts.exr")), truth = dir->filePath(QStringLiteral("t.exr"));
    EXPECT_EQ(ImageOfItsView(last, dir->filePath(QStringLiteral("again.png")), {"--raw", counts}), Rgb32(last));
    ASSERT_EQ(
        Render({"image", last, "--max-iter", "2097152", "-o", dir->filePath(QStringLiteral("t.png")), "--raw", truth})
            .Status,
        0);
    TRawCounts a, b;
    std::string error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(counts).toStdString(), a, error)) << error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(truth).toStdString(), b, error)) << error;
    int unlike = 0, inside = 0;
    for (size_t i = 0; i < a.Counts.size(); ++i) {
        unlike += (a.Counts[i] == 0) != (b.Counts[i] == 0) ? 1 : 0;
        inside += b.Counts[i] == 0 ? 1 : 0;
    }
    EXPECT_LE(unlike, 96 * 54 / 100);
    EXPECT_GT(inside, 96 * 54 / 20);  // the minibrot is there

    // A deep frame gone: the rounds come from a frame still there.
    const QString gone = QDir(out).filePath(FrameFileName(kFrames - 2));
    const QImage picture = Rgb32(gone);
    QFile::remove(gone);
    r = Render(zoom);
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("（仕上がったコマ %1 から）").arg(kFrames - 1))) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QStringLiteral("目標の画像から"))) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(gone), picture);
}

// A Julia set's zoom from its home width past the wall: its deep frames
// share the centre's orbit and the critical one, and each equals the
// renderer's image of the view it carries, constant included.
TEST_F(ZoomRenderTest, AJuliaZoomTurnsDeepWithTwoOrbits)
{
    constexpr int kFrames = 8;
    // Beside the rabbit's repelling fixed point: detail at every depth.
    const QString centre = QStringLiteral(
        "1.276337623593117412880823658747421339234640789911460120662767481488222009804476570293287749,"
        "-0.479727984309395113592897154203225691048521855072288622164477050757721163909786115119964183");
    const QString out = dir->filePath(QStringLiteral("julia"));
    const TRun r = Render({"zoom", "--kind", "julia", "--julia", "-0.12256116687665361,0.74486176661974424", "--centre",
                           centre, "--width", "1e-40", "--frames", QString::number(kFrames), "--size", "40x30",
                           "--threads", "2", "-o", out});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("（参照軌道 2 本）"))) << r.Err.toStdString();
    int deep = 0;
    for (int k = 0; k < kFrames; ++k) {
        const QString frame = QDir(out).filePath(FrameFileName(k));
        const TSavedView v = ReadSavedView(frame);
        EXPECT_EQ(v.Kind, TViewKind::Julia);
        EXPECT_EQ(v.JuliaC.Re, -0.12256116687665361L);
        EXPECT_EQ(v.JuliaC.Im, 0.74486176661974424L);
        deep += v.Deep ? 1 : 0;
        if (k >= kFrames - 3) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(v.Deep);
            EXPECT_EQ(ImageOfItsView(frame, dir->filePath(QStringLiteral("j%1.png").arg(k))), Rgb32(frame));
        }
    }
    EXPECT_GE(deep, 3);
    EXPECT_LT(deep, kFrames);
}

// Frames straight into a video: the frames of the folder, in order, and a
// stop in the middle leaves neither the video nor its temporary file.
TEST_F(ZoomRenderTest, AZoomStreamsIntoAVideoAndAStopLeavesNothing)
{
    const QStringList zoom{"zoom",     "--kind", "mandelbrot", "--centre", "-0.7453,0.1127", "--width", "1e-6",
                           "--frames", "9",      "--size",     "33x21",    "--threads",      "2"};
    const QString folder = dir->filePath(QStringLiteral("frames"));
    TRun r = Render(zoom + QStringList{"-o", folder});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QString apng = dir->filePath(QStringLiteral("zoom.apng"));
    r = Render(zoom + QStringList{"-o", apng});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("動画 %1: 9 コマ").arg(apng))) << r.Err.toStdString();
    const TDecoded video = Decode(apng.toStdString());
    ASSERT_EQ(int(video.Frames.size()), 9);
    EXPECT_EQ(video.Rate.num, 30);
    for (int k = 0; k < 9; ++k) {
        const QImage decoded(video.Frames[size_t(k)].data(), 33, 21, 33 * 3, QImage::Format_RGB888);
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), Rgb32(QDir(folder).filePath(FrameFileName(k)))) << k;
    }
    const QString webm = dir->filePath(QStringLiteral("zoom.webm"));
    r = Render({"zoom", "--kind", "mandelbrot", "--centre", "-0.7453,0.1127", "--width", "1e-6", "--seconds", "0.5",
                "--fps", "8", "--size", "33x21", "-o", webm});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(int(Decode(webm.toStdString()).Frames.size()), 4);

    // Deep frames on one thread take a while: stopped after the first.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const QString out = dir->filePath(QStringLiteral("stopped%1.mp4").arg(signal));
        TChild child({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-30", "--frames", "300",
                      "--size", "160x90", "--threads", "1", "-o", out});
        ASSERT_TRUE(WaitUntil([&] { return child.Err().contains(QStringLiteral("コマ 00001 描画")); }, 120000));
        ::kill(child.Pid(), signal);
        EXPECT_EQ(child.Wait(60000), signal == SIGINT ? 130 : 143) << child.Err().toStdString();
        EXPECT_EQ(Files(dir->path()).filter(QStringLiteral("stopped")), QStringList());
    }
}

// Zooms that cannot be made: exit status 2, the reason, nothing written.
TEST_F(ZoomRenderTest, ImpossibleZoomsAreRefusedAndNothingIsWritten)
{
    const QString plain = dir->filePath(QStringLiteral("plain.png"));
    QImage(8, 8, QImage::Format_RGB32).save(plain);
    const QString blocker = dir->filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString out = dir->filePath(QStringLiteral("out"));
    struct Case {
        QStringList args;
        QString message;
    };
    const QStringList typed{"--kind", "mandelbrot", "--centre", "-0.75,0.1", "--frames", "5"};
    const Case cases[] = {
        {typed + QStringList{"--width", "1e-20", "--from-width", "1e-21", "-o", out},
         QStringLiteral("最初のコマの幅は目標の幅より大きく 1e6 までにしてください")},
        {typed + QStringList{"--width", "4", "-o", out},  // wider than the home view
         QStringLiteral("最初のコマの幅は目標の幅より大きく 1e6 までにしてください")},
        {typed + QStringList{"--width", "1e-6", "--max-iter", "1000", "-o", out},
         QStringLiteral(
             "--max-iter は深いコマのあるズームにだけ指定できます（80 ビットのコマの上限はビューで決まります）")},
        {{plain, "--frames", "5", "-o", out},
         QStringLiteral("'%1' からビューを開けません: この PNG にはビューの情報がありません").arg(plain)},
        // A limit whose shared orbit and tables the memory cannot hold.
        {typed + QStringList{"--width", "1e-30", "--max-iter", "2000000000", "-o", out},
         QStringLiteral("メモリが足りません。上限 2000000000 の参照軌道には %1 MB が要ります")
             .arg((DeepJobBytes(2000000000, false) + (uint64_t(1) << 20) - 1) >> 20)},
        {typed + QStringList{"--width", "1e-6", "-o", blocker},
         QStringLiteral("出力先 '%1' はフォルダーではありません").arg(blocker)},
        {typed + QStringList{"--width", "1e-6", "-o", dir->filePath(QStringLiteral("none/z.mp4"))},
         QStringLiteral("出力先のフォルダー '%1' がありません").arg(dir->filePath(QStringLiteral("none")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TRun r = Render(QStringList{"zoom"} + c.args);
        EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("spirelle-render: ") + c.message + QLatin1Char('\n')))
            << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    EXPECT_EQ(Files(dir->path()), (QStringList{"file", "plain.png"}));
}

namespace {
struct TFileState {
    QByteArray Bytes;
    QDateTime Modified;
    bool operator==(const TFileState&) const = default;
};

// Every file of a folder with its bytes and time: what "nothing changed" means.
std::map<QString, TFileState> FolderState(const QString& folder)
{
    std::map<QString, TFileState> state;
    for (const QString& name : Files(folder)) {
        QFile f(QDir(folder).filePath(name));
        f.open(QIODevice::ReadOnly);
        state[name] = TFileState{f.readAll(), QFileInfo(f).fileTime(QFileDevice::FileModificationTime)};
    }
    return state;
}
}  // namespace

// A folder knows the zoom it holds: another zoom or a sequence into it is
// refused with the first difference and changes no file; resume carries on
// from the folder alone; a frame of another definition is never replaced
// and never put into a video; the video plays at the zoom's own rate.
TEST_F(ZoomRenderTest, AFolderKnowsItsZoomAndRefusesAnother)
{
    const QStringList zoom{"zoom", "--kind",   "mandelbrot", "--centre", "-0.7453,0.1127", "--width",   "1e-4", "--fps",
                           "12",   "--frames", "6",          "--size",   "32x18",          "--threads", "2"};
    const QString folder = dir->filePath(QStringLiteral("frames"));
    TRun r = Render(zoom + QStringList{"-o", folder});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const std::map<QString, TFileState> done = FolderState(folder);
    ASSERT_EQ(done.size(), 7u);
    ASSERT_TRUE(done.count(QString::fromLatin1(kFolderDefinitionName)));

    struct Case {
        QStringList args;
        QString firstDifference;
    };
    const Case others[] = {
        // What the walk did: the script's default zoom into the same folder.
        {{"zoom", "--kind", "mandelbrot", "--centre", "-0.75,0.1", "--width", "1e-4", "--fps", "12", "--frames", "6",
          "--size", "32x18"},
         "（最初の違い: フォルダーは 'bottom-left -b.ec"},
        {zoom.mid(0, 10) + QStringList{"7", "--size", "32x18"},
         "（最初の違い: フォルダーは 'frames 6'、この実行は 'frames 7'）"},
        {{"zoom", "--kind", "mandelbrot", "--centre", "-0.7453,0.1127", "--width", "1e-4", "--seconds", "0.2", "--size",
          "32x18"},
         "（最初の違い: フォルダーは 'fps 12'、この実行は 'fps 30'）"},
        {{"zoom", "--kind", "mandelbrot", "--centre", "-0.7453,0.1127", "--width", "1e-4", "--fps", "12", "--frames",
          "6", "--size", "32x19"},
         "（最初の違い: フォルダーは 'size 32 18'、この実行は 'size 32 19'）"},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        r = Render(c.args + QStringList{"-o", folder, "--shard", "1/3"});
        EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(
            QStringLiteral("spirelle-render: フォルダー '%1' には別のコマがあります").arg(folder) + c.firstDifference))
            << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QStringLiteral("spirelle-render resume %1").arg(folder))) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains(QStringLiteral(" 描画 ")));
        EXPECT_TRUE(FolderState(folder) == done);
    }

    // The folder alone says what to compute: two frames lost, one shard.
    const QImage second = Rgb32(QDir(folder).filePath(FrameFileName(2)));
    QFile::remove(QDir(folder).filePath(FrameFileName(2)));
    QFile::remove(QDir(folder).filePath(FrameFileName(3)));
    r = Render({"resume", folder, "--shard", "0/2", "--threads", "1"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("完了: 新たに 1 コマ、既にあった 2 コマ"))) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(QDir(folder).filePath(FrameFileName(2))), second);
    r = Render({"resume", folder});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("完了: 新たに 1 コマ、既にあった 5 コマ"))) << r.Err.toStdString();
    EXPECT_EQ(FolderState(folder).size(), 7u);

    // The video plays at the zoom's rate unless told otherwise.
    const QString mp4 = dir->filePath(QStringLiteral("zoom.mp4"));
    r = Render({"video", folder, "-o", mp4});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Decode(mp4.toStdString()).Rate.num, 12);
    EXPECT_EQ(Decode(mp4.toStdString()).Rate.den, 1);
    r = Render({"video", folder, "-o", mp4, "--fps", "25"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Decode(mp4.toStdString()).Rate.num, 25);

    // A frame of another zoom copied in: never replaced, never in a video.
    const QString other = dir->filePath(QStringLiteral("other"));
    r = Render({"zoom", "--kind", "mandelbrot", "--centre", "-0.7453,0.1127", "--width", "1e-5", "--frames", "6",
                "--size", "32x18", "-o", other});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QString foreign = QDir(folder).filePath(FrameFileName(4));
    QFile::remove(foreign);
    ASSERT_TRUE(QFile::copy(QDir(other).filePath(FrameFileName(4)), foreign));
    const std::map<QString, TFileState> mixed = FolderState(folder);
    for (const QStringList& args : {QStringList{"resume", folder}, zoom + QStringList{"-o", folder}}) {
        r = Render(args);
        EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(
            QStringLiteral(
                "spirelle-render: フォルダー '%1' のコマ '%2' はこの定義のコマではありません（上書きしません）")
                .arg(folder, foreign)))
            << r.Err.toStdString();
        EXPECT_TRUE(FolderState(folder) == mixed);
    }
    r = Render({"video", folder, "-o", dir->filePath(QStringLiteral("mixed.mp4"))});
    EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.startsWith(
        QStringLiteral("spirelle-render: フォルダー '%1' のコマ '%2' はこのフォルダーの定義のコマではありません")
            .arg(folder, foreign)))
        << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir->filePath(QStringLiteral("mixed.mp4"))));

    // A frame the folder's definition misses is named as such.
    QFile::remove(foreign);
    r = Render({"video", folder, "-o", dir->filePath(QStringLiteral("short.mp4"))});
    EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("にコマ frame-00004.png がありません（定義では 6 コマ）")))
        << r.Err.toStdString();

    // A folder of frames that name no definition (made elsewhere) is not
    // taken over: nothing written, not even the definition.
    const QString legacy = dir->filePath(QStringLiteral("legacy"));
    QDir().mkpath(legacy);
    QImage(32, 18, QImage::Format_RGB32).save(QDir(legacy).filePath(FrameFileName(1)));
    r = Render(zoom + QStringList{"-o", legacy});
    EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
    EXPECT_EQ(Files(legacy), QStringList{FrameFileName(1)});
    // Nor is a folder whose definition file is damaged.
    QFile damaged(QDir(other).filePath(QString::fromLatin1(kFolderDefinitionName)));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("Spirelle frames 1\ncommand zoom\n");
    damaged.close();
    r = Render({"resume", other});
    EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("が壊れています: 'frames' の行がありません"))) << r.Err.toStdString();
}

// The shared orbit and the deepest frame's own job, once counted apart, let
// a zoom write its 80-bit frames and then fail at its first deep one. Now a
// zoom (into a folder or a video) and a sequence whose deepest frame cannot
// be held are refused before the first frame, status 2, nothing written.
TEST_F(ZoomRenderTest, AZoomWhoseDeepestFrameCannotBeHeldIsRefusedBeforeTheFirst)
{
    constexpr int32_t kLimit = 3000000;
    const QStringList zoom{"zoom",
                           "--kind",
                           "mandelbrot",
                           "--centre",
                           Centre(),
                           "--width",
                           "1e-30",
                           "--frames",
                           "12",
                           "--size",
                           "32x18",
                           "--max-iter",
                           QString::number(kLimit),
                           "--threads",
                           "1"};
    const QString folder = dir->filePath(QStringLiteral("frames")), mp4 = dir->filePath(QStringLiteral("z.mp4"));
    // The job alone fits; with the orbit shared beside it, it does not.
    const uint64_t job = DeepJobBytes(kLimit, false);
    for (const QString& out : {folder, mp4}) {
        SCOPED_TRACE(out.toStdString());
        std::vector<std::string> words;
        for (const QString& a : zoom + QStringList{"-o", out}) words.push_back(a.toStdString());
        TRenderArgs parsed;
        std::string error;
        ASSERT_TRUE(ParseRenderArgs(words, parsed, error)) << error;
        SetImageMemoryBudget(MemoryInUse() + job + SharedOrbitBytes(kLimit, false) / 2);
        EXPECT_EQ(RunRenderCommand(parsed), 2);
        SetImageMemoryBudget(0);
        EXPECT_FALSE(QFileInfo::exists(out));
    }

    // A sequence from a deep view with a square: its frames' pictures and
    // pending pixels beside the job.
    const QString png = dir->filePath(QStringLiteral("deep.png"));
    TRun r = Render({"image", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-30", "--size", "32x18",
                     "--max-iter", QString::number(kLimit), "-o", png});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    TSavedView v = ReadSavedView(png);
    v.HasSelection = true;
    v.Selection = TSelection{16.0L, 9.0L, 8.0L, 0.3L};
    ::SavePng(QImage(32, 18, QImage::Format_RGB32), png, {{QString::fromLatin1(kSavedViewKey), SavedViewText(v)}});
    TRenderArgs parsed;
    std::string error;
    ASSERT_TRUE(
        ParseRenderArgs({"sequence", png.toStdString(), "--frames", "4", "-o", folder.toStdString()}, parsed, error))
        << error;
    SetImageMemoryBudget(MemoryInUse() + job + 100);
    EXPECT_EQ(RunRenderCommand(parsed), 2);
    SetImageMemoryBudget(0);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A sequence from a zoom's deep frame (which keeps the target's centre
// precision): each frame carries the view text a desktop frame window of
// that view saves, its own centre precision, not the source's copied into
// every frame (a resume across the two then compared different texts).
TEST_F(ZoomRenderTest, ASequencesFramesCarryTheViewTextsOfTheDesktopsFrames)
{
    const QString zoom = dir->filePath(QStringLiteral("zoom"));
    TRun r = Render({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-24", "--frames", "6",
                     "--size", "32x18", "-o", zoom});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    TSavedView v;
    for (int k = 0; k < 6 && v.CentreBits == 0; ++k) v = ReadSavedView(QDir(zoom).filePath(FrameFileName(k)));
    ASSERT_TRUE(v.Deep);
    ASSERT_GT(v.CentreBits, 0);
    v.HasSelection = true;
    v.Selection = TSelection{16.0L, 9.0L, 6.0L, 0.2L};
    const QString source = dir->filePath(QStringLiteral("source.png"));
    ::SavePng(QImage(32, 18, QImage::Format_RGB32), source, {{QString::fromLatin1(kSavedViewKey), SavedViewText(v)}});
    const QString frames = dir->filePath(QStringLiteral("frames"));
    r = Render({"sequence", source, "--frames", "3", "-o", frames});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();

    TSavedView plain = v;
    plain.HasSelection = false;
    const TDeepView deep = DeepViewOf(v);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        TAnyView any;
        std::string error;
        ASSERT_TRUE(SequenceFrameView(v.Kind, v.View, &deep, v.MaxIter, 32, 18, v.Selection, 3, k, any, error))
            << error;
        ASSERT_TRUE(any.Deep);
        // What a frame window of the desktop's sequence is given and saves.
        const std::unique_ptr<TFractalImage> window = TFractalImage::FromSaved(plain);
        window->SetFixedMaxIter(any.MaxIter);
        window->SetDeepView(any.DeepView);
        EXPECT_EQ(SavedViewText(ReadSavedView(QDir(frames).filePath(FrameFileName(k)))),
                  SavedViewText(window->Saved(v.Threads)));
    }
}

namespace {
// The mean difference of neighbouring pixels (each channel, across and
// down): how busy a frame looks.
double Roughness(const QImage& image)
{
    double sum = 0.0;
    int64_t n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (x + dx >= image.width() || y + dy >= image.height()) continue;
                const QRgb q = image.pixel(x + dx, y + dy);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                n += 3;
            }
        }
    return sum / double(n);
}

long double LogWidth(const QString& frame) { return std::log(ViewWidth(ReadSavedView(frame).View)); }
}  // namespace

// --speed 4 over 20 doublings at 10 frames a second: 50 frames, eased at
// both ends (the first and last steps gentle), then --hold 1: 10 more,
// copies of the target's frame. The colours come once from the target's
// image and every frame carries them; a second shard takes them from the
// first's finished frames. The lines count the shard's own frames and
// carry hashes only when asked.
TEST_F(ZoomRenderTest, APacedZoomEasesHoldsItsEndAndCarriesItsColours)
{
    const QString one = dir->filePath(QStringLiteral("one"));
    const QStringList zoom{
        "zoom",         "--kind",    "mandelbrot", "--centre", Centre(), "--width", "1e-30", "--from-width",
        "1.048576e-24", "--speed",   "4",          "--fps",    "10",     "--hold",  "1",     "--size",
        "24x16",        "--threads", "2"};
    TRun r = Render(zoom + QStringList{"-o", one});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    ASSERT_EQ(Files(one).size(), 61);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("（コマ 60/60、"))) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(QStringLiteral(" 複製 ")), 10) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QStringLiteral("sha256"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("色の周期: ln(回数 + "))) << r.Err.toStdString();
    QFile definition(QDir(one).filePath(QStringLiteral("spirelle-frames.txt")));
    ASSERT_TRUE(definition.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(definition.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nframes 60\n")) && text.contains(QStringLiteral("\nease both\n")) &&
                text.contains(QStringLiteral("\nhold 10\n")) && text.contains(QStringLiteral("\ncolours target\n")))
        << text.toStdString();

    auto frame = [](const QString& folder, int k) { return QDir(folder).filePath(FrameFileName(k)); };
    std::vector<long double> steps;
    for (int k = 1; k < 50; ++k) steps.push_back(LogWidth(frame(one, k - 1)) - LogWidth(frame(one, k)));
    const long double largest = *std::max_element(steps.begin(), steps.end());
    EXPECT_LE(steps.front(), 0.3L * largest);
    EXPECT_LE(steps.back(), 0.3L * largest);
    EXPECT_NEAR(double(LogWidth(frame(one, 0)) - LogWidth(frame(one, 49))), 20.0 * std::log(2.0), 1e-9);
    const TSavedView target = ReadSavedView(frame(one, 49));
    EXPECT_EQ(target.Coloring.Mode, TLevelMode::Cycle);
    EXPECT_GT(target.Coloring.Offset, 0.0);
    EXPECT_EQ(target.Samples, 2);  // a zoom's default
    for (int k = 50; k < 60; ++k) {
        EXPECT_EQ(Rgb32(frame(one, k)), Rgb32(frame(one, 49))) << k;
        EXPECT_EQ(WriteSavedView(ReadSavedView(frame(one, k))), WriteSavedView(target)) << k;
    }
    for (int k : {0, 25}) {
        EXPECT_EQ(ReadSavedView(frame(one, k)).Coloring, target.Coloring) << k;
        EXPECT_EQ(ImageOfItsView(frame(one, k), dir->filePath(QStringLiteral("again%1.png").arg(k))),
                  Rgb32(frame(one, k)));
    }

    // Two shards: the second finds the colours in the first's frames.
    const QString two = dir->filePath(QStringLiteral("two"));
    r = Render(zoom + QStringList{"--shard", "0/2", "-o", two});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("（コマ 30/30、"))) << r.Err.toStdString();
    r = Render(zoom + QStringList{"--shard", "1/2", "--verbose", "-o", two});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("（仕上がったコマ "))) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QStringLiteral("目標の画像から"))) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(QStringLiteral(" sha256 ")), 30) << r.Err.toStdString();
    for (int k = 0; k < 60; ++k) EXPECT_EQ(Rgb32(frame(two, k)), Rgb32(frame(one, k))) << k;
}

// From the whole set to 1e-30 in the default colours: the first frame is
// calm, no busier than 1.5 times the last (a fixed cycle of ln(count) made
// the shallow frames a moiré of stripes).
TEST_F(ZoomRenderTest, AZoomsFirstFrameIsCalm)
{
    const QString out = dir->filePath(QStringLiteral("calm"));
    const TRun r = Render({"zoom", "--kind", "mandelbrot", "--centre", Centre(), "--width", "1e-30", "--frames", "3",
                           "--size", "96x54", "--threads", "2", "-o", out});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const double first = Roughness(Rgb32(QDir(out).filePath(FrameFileName(0))));
    const double last = Roughness(Rgb32(QDir(out).filePath(FrameFileName(2))));
    std::printf("roughness: first frame %.2f, last %.2f\n", first, last);
    EXPECT_GT(last, 0.0);
    EXPECT_LE(first, 1.5 * last);
}
