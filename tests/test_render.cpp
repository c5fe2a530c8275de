// spirelle-render against the desktop: an image equals the window of that
// view and size, a sequence's frames equal the desktop sheet's cells whatever
// the threads and shards, a stopped run resumes, a signal leaves no partial
// file, bad input writes nothing, and frames become a video and a sheet.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>
#include <csignal>
#include <map>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Error.h"
#include "base/ImageFile.h"
#include "core/SequenceMath.h"
#include "deep/DeepView.h"
#include "deep/Mpfr.h"
#include "exr/RawCounts.h"
#include "fractal/Julia.h"
#include "fractal/WindowView.h"
#include "image/DeepJobBudget.h"
#include "image/ImageSaving.h"
#include "render/Commands.h"
#include "render/FrameFolder.h"
#include "render/RenderArgs.h"
#include "sequence/SequenceProgress.h"
#include "tests/DeepPoints.h"
#include "tests/RenderChild.h"
#include "tests/TestSupport.h"
#include "tests/VideoDecode.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using RenderTest = AppTest;

namespace {
QImage Picture(const TfrmManderu* w) { return w->Image().Picture(); }

// A z^3 Julia window with a turned selection, computed: the source of the
// sequence tests.
TfrmManderu* TurnedJuliaSource(int size)
{
    auto* w = new TfrmJulia2(nullptr);
    w->SetJuliaC(MakeComplex(-0.123L, 0.745L));
    Computed(w, size, 2);
    Drag(w, QPoint(size / 2 + 3, size / 2 - 2), QPoint(size / 2 + 11, size / 2 + 4));  // turned by the drag
    EXPECT_NE(w->FSelAngle, 0.0L);
    EXPECT_GT(w->FSelSize, 0.0L);
    return w;
}

// A deep Mandelbrot image of side x side pixels around a typed centre.
std::unique_ptr<TFractalImage> DeepImageAt(int side, const char* re, const char* im, long double width)
{
    auto image = std::make_unique<TFractalImage>(TViewKind::Manderu);
    image->SetSize(side, side);
    TDeepView view;
    std::string error;
    EXPECT_TRUE(DeepFromText(re, im, width, view, error)) << error;
    image->SetDeepView(view);
    return image;
}

// A memory budget of the test's own, the default again at the end of the scope.
struct TBudget {
    explicit TBudget(uint64_t bytes) { SetImageMemoryBudget(bytes); }
    ~TBudget() { SetImageMemoryBudget(0); }
};

struct TStamp {
    ino_t Inode;
    timespec Modified;
};
TStamp Stamp(const QString& file)
{
    struct stat st {};
    EXPECT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    return TStamp{st.st_ino, st.st_mtim};
}
}  // namespace

// The typed location and a re-render of a saved window equal the desktop
// window pixel for pixel, and the output carries its view.
TEST_F(RenderTest, AnImageEqualsTheDesktopWindowOfThatViewAndSize)
{
    // A z^3 Julia window set to the square the typed location names.
    auto* julia = new TfrmJulia2(nullptr);
    julia->SetJuliaC(MakeComplex(-0.123L, 0.745L));
    const TView typed{MakeComplex(-0.3L - 0.4L, 0.2L - 0.4L), MakeComplex(-0.3L + 0.4L, 0.2L - 0.4L),
                      MakeComplex(-0.3L - 0.4L, 0.2L + 0.4L)};
    julia->SetBottomLeft(typed.BottomLeft);
    julia->SetBottomRight(typed.BottomRight);
    julia->SetTopLeft(typed.TopLeft);
    Computed(julia, 70, 2);
    const QString typedOut = dir->filePath(QStringLiteral("typed.png"));
    TRun r = Render({"image", "--kind", "julia3", "--julia", "-0.123,0.745", "--centre", "-0.3,0.2", "--width", "0.8",
                     "-o", typedOut, "--size", "70", "--threads", "3"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(typedOut), Picture(julia));
    EXPECT_TRUE(r.Err.contains(QStringLiteral("sha256 "))) << r.Err.toStdString();

    // A zoomed z^2 window saved by the desktop, rendered again at its size
    // and at another size with the same corners.
    auto* w = NewMandelWindow(64, 2);
    w->SetBottomLeft(MakeComplex(-0.7523L, -0.1L));
    w->SetBottomRight(MakeComplex(-0.70001L, -0.09L));
    w->SetTopLeft(MakeComplex(-0.76L, -0.0499L));
    w->StartCalc();
    ASSERT_TRUE(WaitIdle(w));
    const QString saved = dir->filePath(QStringLiteral("saved.png"));
    w->SaveImage(saved, true);
    const QString again = dir->filePath(QStringLiteral("again.png"));
    r = Render({"image", saved, "-o", again, "--threads", "1"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(again), Picture(w));
    const TSavedView back = ReadSavedView(again);
    EXPECT_EQ(back.View.TopLeft.Im, -0.0499L);
    EXPECT_EQ(back.MaxIter, w->FMaxIter);

    const QString larger = dir->filePath(QStringLiteral("larger.png"));
    r = Render({"image", saved, "-o", larger, "--size", "90"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    auto* big = NewMandelWindow(90, 4);
    big->SetBottomLeft(w->FBottomLeft);
    big->SetBottomRight(w->FBottomRight);
    big->SetTopLeft(w->FTopLeft);
    big->StartCalc();
    ASSERT_TRUE(WaitIdle(big));
    EXPECT_EQ(Rgb32(larger), Picture(big));
    EXPECT_EQ(ReadSavedView(larger).MaxIter, big->FMaxIter);  // the limit follows the size
}

// Frames equal the desktop sheet's cells for a turned selection of a z^3
// Julia window, with any thread count and any shard split; a run stopped
// partway (two frames deleted) renders only those again.
TEST_F(RenderTest, SequenceFramesEqualTheDesktopSheetAndResume)
{
    constexpr int kSize = 40, kFrames = 7;
    TfrmManderu* source = TurnedJuliaSource(kSize);
    const QString in = dir->filePath(QStringLiteral("source.png"));
    source->SaveImage(in, true);
    ASSERT_TRUE(ReadSavedView(in).HasSelection);

    auto* sequence = new TfrmSequenceProgress();
    sequence->StartSequence(source, kFrames);
    ASSERT_TRUE(WaitUntil([&] { return sequence->Complete(); }));
    const QImage& sheet = sequence->Image1->Image();
    const int columns = SheetLayout(kFrames).Columns;

    const QString all = dir->filePath(QStringLiteral("all"));
    TRun r = Render({"sequence", in, "--frames", QString::number(kFrames), "-o", all, "--threads", "2"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QString shards = dir->filePath(QStringLiteral("shards"));
    for (int i = 0; i < 3; ++i) {
        r = Render({"sequence", in, "--frames", QString::number(kFrames), "-o", shards, "--shard",
                    QStringLiteral("%1/3").arg(i), "--threads", QString::number(i + 1)});
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        // Exactly the frames k with k mod 3 = i.
        EXPECT_EQ(r.Err.count(QStringLiteral(" 描画 ")), (kFrames - i + 2) / 3) << r.Err.toStdString();
    }
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        const QImage frame = Rgb32(QDir(all).filePath(FrameFileName(k)));
        const QImage cell = sheet.copy((k % columns) * kSize, (k / columns) * kSize, kSize, kSize);
        EXPECT_EQ(frame, cell);
        EXPECT_EQ(Rgb32(QDir(shards).filePath(FrameFileName(k))), frame);
        EXPECT_FALSE(ReadSavedView(QDir(all).filePath(FrameFileName(k))).HasSelection);
    }
    // Nothing else left in the folder but what it holds.
    EXPECT_EQ(Files(all).size(), kFrames + 1);
    EXPECT_TRUE(Files(all).contains(QString::fromLatin1(kFolderDefinitionName)));

    // Resume: two frames gone, the others untouched.
    std::vector<TStamp> before;
    for (int k = 0; k < kFrames; ++k) before.push_back(Stamp(QDir(all).filePath(FrameFileName(k))));
    QFile::remove(QDir(all).filePath(FrameFileName(2)));
    QFile::remove(QDir(all).filePath(FrameFileName(5)));
    // A damaged frame (cut short) counts as missing too.
    {
        QFile f(QDir(all).filePath(FrameFileName(6)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 2);
    }
    r = Render({"sequence", in, "--frames", QString::number(kFrames), "-o", all});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(QStringLiteral(" 描画 ")), 3) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(QStringLiteral(" スキップ ")), 4) << r.Err.toStdString();
    for (int k : {0, 1, 3, 4}) {
        const TStamp now = Stamp(QDir(all).filePath(FrameFileName(k)));
        EXPECT_EQ(now.Inode, before[size_t(k)].Inode) << k;
        EXPECT_EQ(now.Modified.tv_nsec, before[size_t(k)].Modified.tv_nsec) << k;
        EXPECT_EQ(now.Modified.tv_sec, before[size_t(k)].Modified.tv_sec) << k;
    }
    for (int k : {2, 5, 6})
        EXPECT_EQ(Rgb32(QDir(all).filePath(FrameFileName(k))),
                  sheet.copy((k % columns) * kSize, (k / columns) * kSize, kSize, kSize))
            << k;

    // The folder alone carries the sequence on: no source or count typed.
    QFile::remove(QDir(all).filePath(FrameFileName(4)));
    r = Render({"resume", all, "--threads", "2"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("完了: 新たに 1 コマ、既にあった 6 コマ"))) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(QDir(all).filePath(FrameFileName(4))),
              sheet.copy((4 % columns) * kSize, (4 / columns) * kSize, kSize, kSize));

    // The frames as a sheet the playback dialog reads, and as videos.
    const QString sheetFile = dir->filePath(QStringLiteral("frames.bmp"));
    r = Render({"sheet", all, "-o", sheetFile});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(LoadBitmap(sheetFile).convertToFormat(QImage::Format_RGB32), sheet);

    const QString apng = dir->filePath(QStringLiteral("zoom.apng"));
    r = Render({"video", all, "-o", apng});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TDecoded lossless = Decode(apng.toStdString());
    ASSERT_EQ(int(lossless.Frames.size()), kFrames);
    for (int k = 0; k < kFrames; ++k) {
        const QImage cell = sheet.copy((k % columns) * kSize, (k / columns) * kSize, kSize, kSize);
        const QImage decoded(lossless.Frames[size_t(k)].data(), kSize, kSize, kSize * 3, QImage::Format_RGB888);
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), cell) << k;
    }
    const QString mp4 = dir->filePath(QStringLiteral("zoom.mp4"));
    r = Render({"video", all, "-o", mp4, "--fps", "25"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TDecoded video = Decode(mp4.toStdString());
    EXPECT_EQ(video.Codec, AV_CODEC_ID_H264);
    EXPECT_EQ(int(video.Frames.size()), kFrames);
    EXPECT_EQ(video.Width, kSize);
    EXPECT_EQ(video.Rate.num, 25);
    EXPECT_EQ(video.Rate.den, 1);
}

// SIGTERM and SIGINT in the middle of a frame: the finished frames stay,
// nothing else is in the folder, and the status tells which signal.
TEST_F(RenderTest, AStopSignalInTheMiddleOfAFrameLeavesNoPartialFile)
{
    // The seahorse valley, zooming in: frames that take a while on one thread.
    TFractalImage source(TViewKind::Manderu);
    source.SetSize(300, 300);
    source.SetView(CentredView(MakeComplex(-0.7453L, 0.1127L), 0.004L));
    const TSelection selection{150.0L, 150.0L, 2.0L, 0.3L};
    const QString in = dir->filePath(QStringLiteral("deep.png"));
    source.SavePng(in, source.Saved(1, &selection));

    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}}) {
        SCOPED_TRACE(c.signal);
        const QString out = dir->filePath(QStringLiteral("out%1").arg(c.signal));
        TChild child({"sequence", in, "--frames", "6", "-o", out, "--threads", "1"});
        // Once the first frame is written, the next one is being computed.
        ASSERT_TRUE(WaitUntil([&] { return child.Err().contains(QStringLiteral("コマ 00000 描画")); }, 120000));
        QTest::qWait(150);
        ::kill(child.Pid(), c.signal);
        const int status = child.Wait(60000);
        const QString err = child.Err();
        EXPECT_EQ(status, c.status) << err.toStdString();
        // Exactly the frames it reported, each complete; no temporary file.
        const int written = int(err.count(QStringLiteral(" 描画 ")));
        EXPECT_GE(written, 1);
        EXPECT_LT(written, 6) << "the signal came after the last frame";
        QStringList expected;
        for (int k = 0; k < written; ++k) expected << FrameFileName(k);
        for (const QString& f : expected) EXPECT_FALSE(Rgb32(QDir(out).filePath(f)).isNull());
        expected << QString::fromLatin1(kFolderDefinitionName);
        EXPECT_EQ(Files(out), expected) << err.toStdString();
    }
}

// A stop during a long reference orbit at the deepest precision ends the
// renderer within a second, with nothing written.
TEST_F(RenderTest, AStopSignalDuringADeepReferenceIsHeardWithinASecond)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const QString out = dir->filePath(QStringLiteral("deep%1.png").arg(signal));
        TChild child({"image", "--kind", "mandelbrot", "--centre", "-0.1,0.1", "--width", "1e-4800", "--max-iter",
                      "2000000", "--size", "4", "--threads", "1", "-o", out});
        QTest::qWait(1500);
        QElapsedTimer clock;
        clock.start();
        ::kill(child.Pid(), signal);
        const int status = child.Wait(10000);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(status, signal == SIGINT ? 130 : 143) << child.Err().toStdString();
        EXPECT_EQ(Files(dir->path()).filter(QStringLiteral("deep")), QStringList());
    }
}

// Input the renderer cannot use: exit status 2, a message naming the
// problem, and nothing written.
TEST_F(RenderTest, BadInputIsRefusedAndNothingIsWritten)
{
    const QString text = dir->filePath(QStringLiteral("text.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a png at all");
    }
    const QString plain = dir->filePath(QStringLiteral("plain.png"));
    QImage(8, 8, QImage::Format_RGB32).save(plain);
    TFractalImage image(TViewKind::Manderu);
    image.SetSize(20, 20);
    const QString noSelection = dir->filePath(QStringLiteral("nosel.png"));
    image.SavePng(noSelection, image.Saved(1));
    const QString blocker = dir->filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString empty = dir->filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QString mixed = dir->filePath(QStringLiteral("mixed"));
    QDir().mkpath(mixed);
    QImage(10, 10, QImage::Format_RGB32).save(QDir(mixed).filePath(FrameFileName(0)));
    QImage(12, 12, QImage::Format_RGB32).save(QDir(mixed).filePath(FrameFileName(1)));
    const QString gap = dir->filePath(QStringLiteral("gap"));
    QDir().mkpath(gap);
    QImage(10, 10, QImage::Format_RGB32).save(QDir(gap).filePath(FrameFileName(0)));
    QImage(10, 10, QImage::Format_RGB32).save(QDir(gap).filePath(FrameFileName(2)));
    // A deep view, one whose sequence would pass the narrowest width, one
    // asking for a limit no memory holds, and a deep view of a Julia kind.
    const std::unique_ptr<TFractalImage> deepImage = DeepImageAt(40, "-1.5", "0.01", 1.2e-4899L);
    const TSelection tiny{20.0L, 20.0L, 1.0L, 0.0L};
    const QString tooDeep = dir->filePath(QStringLiteral("toodeep.png"));
    deepImage->SavePng(tooDeep, deepImage->Saved(1, &tiny));
    TSavedView huge = deepImage->Saved(1);
    huge.MaxIter = kMaxDeepIter;
    const QString hugeLimit = dir->filePath(QStringLiteral("hugelimit.png"));
    SavePng(QImage(40, 40, QImage::Format_RGB32), hugeLimit,
            {{QString::fromLatin1(kSavedViewKey), SavedViewText(huge)}});
    const QString out = dir->filePath(QStringLiteral("out"));

    struct Case {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {{"sequence", tooDeep, "--frames", "5", "-o", out}, "連続拡大の最後のコマが細かすぎます"},
        {{"image", hugeLimit, "-o", out + ".png"}, "メモリが足りません。上限 2147483646 の参照軌道には"},
        {{"sequence", hugeLimit, "--frames", "5", "-o", out}, "選択範囲がありません"},
        {{"image", noSelection, "-o", out + ".png", "--max-iter", "100000"},
         "--max-iter 100000 は 1 から 65535 までの整数にしてください（80 ビットのビュー）"},
        {{"image", "--kind", "mandelbrot", "--centre", "-0.1,0.1", "--width", "1e-30", "--max-iter", "2000000000", "-o",
          out + ".png"},
         "メモリが足りません。上限 2000000000 の参照軌道には 595093 MB が要ります"},
        {{"image", text, "-o", out + ".png"}, "PNG"},
        {{"image", plain, "-o", out + ".png"}, "ビューの情報がありません"},
        {{"image", dir->filePath("missing.png"), "-o", out + ".png"}, "ファイルがありません"},
        {{"sequence", noSelection, "--frames", "5", "-o", out}, "選択範囲がありません"},
        {{"sequence", text, "--frames", "5", "-o", out}, "PNG"},
        {{"image", noSelection, "-o", blocker + "/x.png"}, "フォルダー"},
        {{"image", noSelection, "-o", dir->filePath("nowhere/x.png")}, "フォルダー"},
        {{"image", "--kind", "mandelbrot", "--centre", "1,0", "--width", "1e-4920", "-o", out + ".png"}, "1e-4900"},
        {{"image", "--kind", "newton", "--centre", "0,0", "--width", "1", "-o", out + ".png"}, "newton"},
        {{"image", noSelection, "-o", out + ".png", "--threads", "0"}, "--threads"},
        {{"video", empty, "-o", out + ".mp4"}, "コマ"},
        {{"video", dir->filePath("none"), "-o", out + ".mp4"}, "ありません"},
        {{"video", mixed, "-o", out + ".webm"}, "大きさが揃っていません"},
        {{"video", gap, "-o", out + ".mp4"}, "frame-00001.png がありません"},
        {{"sheet", mixed, "-o", out + ".bmp"}, "大きさが揃っていません"},
        {{"sheet", empty, "-o", out + ".bmp"}, "コマ"},
    };
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TRun r = Render(c.args);
        EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("spirelle-render: "))) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.message)) << r.Err.toStdString();
        EXPECT_EQ(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        EXPECT_EQ(Files(blocker).size(), 0);
    }
}

// Ctrl+O and drops bring a saved selection square back with the window.
TEST_F(RenderTest, ASavedSelectionComesBackWithTheWindow)
{
    TfrmManderu* source = TurnedJuliaSource(40);
    const QString file = dir->filePath(QStringLiteral("sel.png"));
    source->SaveImage(file, true);
    TfrmManderu* back = OpenSavedView(ReadSavedView(file));
    ASSERT_TRUE(WaitIdle(back));
    EXPECT_EQ(back->FSelX, source->FSelX);
    EXPECT_EQ(back->FSelY, source->FSelY);
    EXPECT_EQ(back->FSelSize, source->FSelSize);
    EXPECT_EQ(back->FSelAngle, source->FSelAngle);
    EXPECT_TRUE(back->btnSequence->isEnabled());
    EXPECT_TRUE(back->btnKakudai->isEnabled());
}

// Past the 80-bit wall a typed location becomes a deep view of its own: the
// PNG carries the centre with every digit and the limit, the same pixels
// come back from it with any thread count, and a deeper typed centre keeps
// digits no 80-bit number holds.
TEST_F(RenderTest, ATypedLocationPastTheWallRendersDeep)
{
    const QString first = dir->filePath(QStringLiteral("deep.png"));
    const QString centreIm = QStringLiteral("1.00000000000000000000000000000000000000000000000001");
    TRun r = Render({"image", "--kind", "mandelbrot", "--centre", "0," + centreIm, "--width", "1e-45", "-o", first,
                     "--size", "48", "--max-iter", "3000", "--threads", "1"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TSavedView view = ReadSavedView(first);
    EXPECT_TRUE(view.Deep);
    EXPECT_EQ(view.MaxIter, 3000);
    TMpfr im(400), typed(400);
    ASSERT_TRUE(im.SetDecimal(view.CentreIm));
    ASSERT_TRUE(typed.SetDecimal(centreIm.toStdString()));
    mpfr_sub(im.Get(), im.Get(), typed.Get(), MPFR_RNDN);
    EXPECT_LT(std::fabs(im.ToLongDouble()), 1e-60L);  // the 51st digit survives
    const QImage picture = Rgb32(first);

    const QString again = dir->filePath(QStringLiteral("again.png"));
    r = Render({"image", first, "-o", again, "--threads", "3"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Rgb32(again), picture);
    EXPECT_EQ(ReadSavedView(again).CentreIm, view.CentreIm);

    // Detail, not one flat colour.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
}

// A sequence from an 80-bit window that zooms past the wall: its first
// frames are 80-bit, those past the wall deep, on the desktop and in the
// renderer alike, and a deep frame rendered again from its PNG is the same.
TEST_F(RenderTest, ASequenceCrossingTheWallTurnsDeepThere)
{
    constexpr int kSize = 40, kFrames = 6;
    TfrmManderu* source = NewMandelWindow(kSize, 2);
    const TView view = CentredView(MakeComplex(-0.743643887037158704752L, 0.131825904205311970493L), 2e-14L);
    source->SetBottomLeft(view.BottomLeft);
    source->SetBottomRight(view.BottomRight);
    source->SetTopLeft(view.TopLeft);
    source->StartCalc();
    ASSERT_TRUE(WaitIdle(source));
    ASSERT_FALSE(source->Deep());
    source->RestoreSelection(TSelection{20.0L, 20.0L, 1.0L, 0.3L});
    const QString in = dir->filePath(QStringLiteral("wall.png"));
    source->SaveImage(in, true);

    auto* sequence = new TfrmSequenceProgress();
    sequence->StartSequence(source, kFrames);
    ASSERT_TRUE(WaitUntil([&] { return sequence->Complete(); }));
    const QString frames = dir->filePath(QStringLiteral("frames"));
    TRun r = Render({"sequence", in, "--frames", QString::number(kFrames), "-o", frames, "--threads", "2"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const int columns = SheetLayout(kFrames).Columns;
    int deep = 0;
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        const QString file = QDir(frames).filePath(FrameFileName(k));
        const TSavedView saved = ReadSavedView(file);
        const bool past =
            PastTheWall(FrameView(view, kSize, kSize, TSelection{20.0L, 20.0L, 1.0L, 0.3L}, kFrames, k), kSize);
        EXPECT_EQ(saved.Deep, past);
        deep += saved.Deep ? 1 : 0;
        const QImage frame = Rgb32(file);
        EXPECT_EQ(frame, sequence->Image1->Image().copy((k % columns) * kSize, (k / columns) * kSize, kSize, kSize));
        if (saved.Deep) {
            const QString again = dir->filePath(QStringLiteral("again%1.png").arg(k));
            r = Render({"image", file, "-o", again, "--threads", "1"});
            ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
            EXPECT_EQ(Rgb32(again), frame);
        }
    }
    EXPECT_GE(deep, 1);
    EXPECT_LT(deep, kFrames);
}

// A deep view rendered again from its own PNG, again and again: the same
// view text byte for byte and the same pixels every time.
TEST_F(RenderTest, ADeepViewRenderedAgainKeepsItsText)
{
    QString file = dir->filePath(QStringLiteral("cycle0.png"));
    TRun r = Render({"image", "--kind", "mandelbrot", "--centre",
                     "-0.743643887037158704752191506114774,0.131825904205311970493132056385139", "--width", "1e-300",
                     "-o", file, "--size", "8", "--max-iter", "2000", "--threads", "1"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QString text = SavedViewText(ReadSavedView(file));
    const QImage picture = Rgb32(file);
    for (int cycle = 1; cycle <= 4; ++cycle) {
        const QString next = dir->filePath(QStringLiteral("cycle%1.png").arg(cycle));
        r = Render({"image", file, "-o", next, "--threads", "1"});
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(SavedViewText(ReadSavedView(next)), text) << cycle;
        EXPECT_EQ(Rgb32(next), picture) << cycle;
        file = next;
    }
}

namespace {
// The pixel position of the plane point (re, im) in a window, unturned.
QPointF PixelOf(TfrmManderu* w, const char* re, const char* im)
{
    TMpfr x(20000), y(20000);
    EXPECT_TRUE(x.SetDecimal(re));
    EXPECT_TRUE(y.SetDecimal(im));
    if (const TDeepView* deep = w->Image().DeepView()) {
        mpfr_sub(x.Get(), x.Get(), deep->CentreRe.Get(), MPFR_RNDN);
        mpfr_sub(y.Get(), y.Get(), deep->CentreIm.Get(), MPFR_RNDN);
    }
    const TView v = w->View();
    const long double px = (x.ToLongDouble() - v.BottomLeft.Re) / (v.BottomRight.Re - v.BottomLeft.Re) * w->FCalcWidth;
    const long double py =
        w->FCalcHeight - (y.ToLongDouble() - v.BottomLeft.Im) / (v.TopLeft.Im - v.BottomLeft.Im) * w->FCalcHeight;
    return QPointF(double(px), double(py));
}

int Colours(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

// A deep 40 x 40 window saved to `file`, opened again and rendered gives the
// same pixels, and its 4-frame sequence equals the renderer's frames in
// `frames`. The window opened again, or nullptr when a step failed.
const TfrmManderu* ExpectSavedOpenedRenderedAndSequenced(TfrmManderu* w, const QString& file, const QString& frames)
{
    const QImage picture = Picture(w);
    w->RestoreSelection(TSelection{20.0L, 20.0L, 6.0L, 0.3L});
    w->SaveImage(file, true);
    TfrmManderu* back = OpenSavedView(ReadSavedView(file));
    EXPECT_TRUE(WaitIdle(back));
    EXPECT_TRUE(back->Deep());
    EXPECT_EQ(Picture(back), picture);
    const QString rendered = QFileInfo(file).dir().filePath(QStringLiteral("rendered.png"));
    TRun r = Render({"image", file, "-o", rendered, "--threads", "1"});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    if (r.Status != 0) return nullptr;
    EXPECT_EQ(Rgb32(rendered), picture);

    // Its sequence: deep frames, equal to the renderer's.
    auto* sequence = new TfrmSequenceProgress();
    sequence->StartSequence(w, 4);
    EXPECT_TRUE(WaitUntil([&] { return sequence->Complete(); }));
    r = Render({"sequence", file, "--frames", "4", "-o", frames});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    if (r.Status != 0) return nullptr;
    const int columns = SheetLayout(4).Columns;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Rgb32(QDir(frames).filePath(FrameFileName(k))),
                  sequence->Image1->Image().copy((k % columns) * 40, (k / columns) * 40, 40, 40))
            << k;
    return back;
}
}  // namespace

// Zooming with the zoom button from the default view towards a point of the
// boundary: past the 80-bit wall the new windows are deep, every image has
// detail at every step down to 1e-100, the 80-bit windows too narrow for
// 80 bits say so, the status bar of deep ones tells the
// magnification and the limit, and a deep window saved as PNG opens and
// renders as the same pixels; its sequence's frames are the renderer's.
TEST_F(RenderTest, TheZoomButtonGoesPastTheWallToTenToTheMinusHundred)
{
    // A point near the Misiurewicz point i, so that every depth has detail.
    const char* re =
        "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000037";
    const char* im =
        "1.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000021";
    TfrmManderu* w = ComputedWindow(40, 2);
    int steps = 0, eighty = 0, noticed = 0;
    while (ViewWidth(w->View()) > 1e-100L) {
        ASSERT_LT(++steps, 100);
        const QPointF at = PixelOf(w, re, im);
        w->RestoreSelection(TSelection{at.x(), at.y(), 0.15L, 0.0L});
        const QList<QWidget*> before = ChildForms();
        QTest::mouseClick(w->btnKakudai, Qt::LeftButton);
        TfrmManderu* next = dynamic_cast<TfrmManderu*>(ChildForms().value(0));
        ASSERT_TRUE(next && !before.contains(next)) << steps;
        ASSERT_TRUE(WaitUntil([next] { return !next->Calculating(); })) << steps;
        if (!next->Deep()) {
            ++eighty;
            // Too narrow for 80 bits, and only then, the status bar says so.
            const bool beyond = BeyondFaithful80(next->View(), next->FCalcWidth);
            noticed += beyond ? 1 : 0;
            EXPECT_EQ(next->StatusBar1->PanelText(1).endsWith(TfrmManderu::UnfaithfulNotice()), beyond) << steps;
        }
        EXPECT_TRUE(next->Deep() || !PastTheWall(next->View(), next->FCalcWidth)) << steps;
        EXPECT_GE(Colours(Picture(next)), 6) << "step " << steps << (next->Deep() ? " (deep)" : " (80-bit)");
        w->Close();  // goes once its paint pass has ended
        w = next;
    }
    EXPECT_GT(eighty, 3);
    EXPECT_GE(noticed, 1);
    EXPECT_TRUE(w->Deep());
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith(QStringLiteral("上限 ")))
        << w->StatusBar1->PanelText(1).toStdString();
    EXPECT_TRUE(w->StatusBar1->PanelText(2).startsWith(QStringLiteral("倍率 10^10")))
        << w->StatusBar1->PanelText(2).toStdString();

    ExpectSavedOpenedRenderedAndSequenced(w, dir->filePath(QStringLiteral("deep.png")),
                                          dir->filePath(QStringLiteral("frames")));
}

// A Julia window zoomed with the zoom button past the 80-bit wall: the new
// windows are deep Julia windows of the same class and constant, with
// detail at every step (80-bit ones went flat there); the deepest, saved and
// opened again, rendered, and its sequence's frames are the renderer's.
TEST_F(RenderTest, TheZoomButtonTakesAJuliaWindowPastTheWall)
{
    // The rabbit's repelling fixed point: alike at every depth.
    const char* re = "1.276337623593117412880823658747421339234640789911460120662767481488222009804476570293287749";
    const char* im = "-0.479727984309395113592897154203225691048521855072288622164477050757721163909786115119964183";
    TSavedView start;
    start.Kind = TViewKind::Julia;
    start.Width = start.Height = 40;
    start.Threads = 2;
    start.JuliaC = MakeComplex(-0.12256116687665361L, 0.74486176661974424L);
    start.View = CentredView(MakeComplex(1.2763376235931174129L, -0.47972798430939511359L), 1e-12L);
    start.MaxIter = ComputeMaxIter(start.View, 40, 40);
    TfrmManderu* w = OpenSavedView(start);
    ASSERT_TRUE(WaitIdle(w));
    int steps = 0, deep = 0;
    while (ViewWidth(w->View()) > 1e-40L) {
        ASSERT_LT(++steps, 30);
        const QPointF at = PixelOf(w, re, im);
        w->RestoreSelection(TSelection{at.x(), at.y(), 0.15L, 0.0L});
        const QList<QWidget*> before = ChildForms();
        QTest::mouseClick(w->btnKakudai, Qt::LeftButton);
        TfrmManderu* next = dynamic_cast<TfrmManderu*>(ChildForms().value(0));
        ASSERT_TRUE(next && !before.contains(next)) << steps;
        ASSERT_TRUE(WaitUntil([next] { return !next->Calculating(); })) << steps;
        EXPECT_EQ(typeid(*next), typeid(TfrmJulia));
        EXPECT_EQ(next->Image().JuliaC().Re, start.JuliaC.Re);
        EXPECT_EQ(next->Image().JuliaC().Im, start.JuliaC.Im);
        EXPECT_TRUE(next->Deep() || !PastTheWall(next->View(), next->FCalcWidth)) << steps;
        deep += next->Deep() ? 1 : 0;
        // The interior stays inside at any limit: a doubling that let too
        // few escape is not carried into the next window, where it would
        // double again at every step.
        EXPECT_LE(next->FMaxIter, 2 * 65535) << steps;
        EXPECT_GE(Colours(Picture(next)), 6) << "step " << steps << (next->Deep() ? " (deep)" : " (80-bit)");
        w->Close();
        w = next;
    }
    EXPECT_GE(deep, 3);
    ASSERT_TRUE(w->Deep());

    const QString frames = dir->filePath(QStringLiteral("frames"));
    const TfrmManderu* back =
        ExpectSavedOpenedRenderedAndSequenced(w, dir->filePath(QStringLiteral("julia.png")), frames);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), typeid(TfrmJulia));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(ReadSavedView(QDir(frames).filePath(FrameFileName(k))).Deep) << k;
}

// A deep window's limit is raised from its image's context menu: doubled,
// the image computed again, the status bar says so.
TEST_F(RenderTest, ADeepWindowsLimitIsRaisedFromItsImage)
{
    const QString file = dir->filePath(QStringLiteral("deep.png"));
    const TRun r =
        Render({"image", "--kind", "mandelbrot", "--centre", "0.00000000000000000000000000000000000000000037,1",
                "--width", "1e-40", "-o", file, "--size", "40", "--max-iter", "3000"});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    TfrmManderu* w = OpenSavedView(ReadSavedView(file));
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    ASSERT_TRUE(w->Deep());
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith(QStringLiteral("上限 3000")))
        << w->StatusBar1->PanelText(1).toStdString();
    // 2.5e-42 between pixels: 42 decimals, the typed 3.7e-43 rounds away.
    const QString zeros(42, QLatin1Char('0'));
    EXPECT_EQ(w->StatusBar1->PanelTip(2).remove(QLatin1Char('\n')),
              QStringLiteral("倍率 10^40.4  中心 0.%1+1.%1i").arg(zeros));
    EXPECT_EQ(w->StatusBar1->PanelText(2),
              QStringLiteral("倍率 10^40.4  中心 0.000000000000…000000+1.000000000000…000000i（小数 42 桁）"));
    const QImage before = Picture(w);

    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), w->PaintBox1->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(w->PaintBox1, &menuEvent);
    auto* menu = w->PaintBox1->findChild<QMenu*>(QStringLiteral("mnuImage"));
    ASSERT_NE(menu, nullptr);
    auto* raise = menu->findChild<QAction*>(QStringLiteral("actRaiseLimit"));
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->text(), QStringLiteral("反復の上限を 2 倍にして再計算"));
    raise->trigger();
    menu->close();
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_EQ(w->FMaxIter, 6000);
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith(QStringLiteral("上限 6000")))
        << w->StatusBar1->PanelText(1).toStdString();
    EXPECT_EQ(ReadSavedView(file).MaxIter, 3000);  // the file as it was
    EXPECT_EQ(Picture(w).size(), before.size());

    // A doubled limit whose orbit and table do not fit is refused before any
    // work: the window keeps its limit and its image.
    const TBudget budget(MemoryInUse() + DeepJobBytes(6000, false));
    const QImage at6000 = Picture(w);
    errors.clear();
    QTest::qWait(10);  // the first menu, closed, is gone
    QApplication::sendEvent(w->PaintBox1, &menuEvent);
    auto* again = w->PaintBox1->findChild<QMenu*>(QStringLiteral("mnuImage"));
    ASSERT_NE(again, nullptr);
    again->findChild<QAction*>(QStringLiteral("actRaiseLimit"))->trigger();
    again->close();
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。上限 12000 の参照軌道には 4 MB が要ります")});
    EXPECT_FALSE(w->Calculating());
    EXPECT_EQ(w->FMaxIter, 6000);
    EXPECT_EQ(Picture(w), at6000);

    // When the memory is gone by the time the reference thread asks for
    // it, the failure reaches the window as a message; the window lives on.
    SetImageMemoryBudget(MemoryInUse() + 1000);
    errors.clear();
    w->StartCalc();
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。上限 6000 の参照軌道には 2 MB が要ります")});
    SetImageMemoryBudget(0);
    w->StartCalc();
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_EQ(Picture(w), at6000);
}

// The boxes of a refused limit and of a reference without memory come from
// the outermost loop, after the handler that raised them has finished; one
// answered late, with the window closed meanwhile, finds nothing stale.
TEST_F(RenderTest, MemoryBoxesAnsweredLateFindTheWindowAsItIs)
{
    TLateAnswers& boxes = AnswerBoxesLate(700);
    TSavedView view = DeepImageAt(24, "0", "1.00000000000000000000000000000000000000000001", 1e-40L)->Saved(1);
    view.MaxIter = 3000;
    TfrmManderu* w = OpenSavedView(view);
    QPointer<TfrmManderu> alive(w);
    ASSERT_TRUE(WaitIdle(w));
    const QImage before = Picture(w);
    const TBudget budget(MemoryInUse() + DeepJobBytes(3000, false));

    w->RaiseLimit();
    EXPECT_TRUE(boxes.Shown.isEmpty());  // not from inside the handler
    EXPECT_EQ(w->FMaxIter, 3000);
    ASSERT_TRUE(WaitUntil([&] { return boxes.Shown.size() == 1 && !MessageBoxesPending(); }, 10000));
    EXPECT_TRUE(
        boxes.Shown[0].endsWith(QStringLiteral("|メモリが足りません。上限 6000 の参照軌道には 2 MB が要ります")))
        << boxes.Shown[0].toStdString();
    EXPECT_EQ(Picture(w), before);

    // The reference thread's failure: the window is closed while its box is open.
    SetImageMemoryBudget(MemoryInUse() + 1000);
    bool closed = false;
    WhenDialogShows(QStringLiteral("ErrorBox"), [&](QWidget*) { closed = CloseChildForm(w); });
    w->StartCalc();
    ASSERT_TRUE(WaitUntil([&] { return boxes.Shown.size() == 2 && !MessageBoxesPending(); }, 10000));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(
        boxes.Shown[1].endsWith(QStringLiteral("|メモリが足りません。上限 3000 の参照軌道には 1 MB が要ります")))
        << boxes.Shown[1].toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
}

// A saved deep view asking for a limit no memory holds (opened with Ctrl+O
// or dropped) is refused with the memory it would take; no window opens.
TEST_F(RenderTest, ASavedViewWithAHugeLimitOpensNoWindow)
{
    TSavedView view = DeepImageAt(20, "-0.1", "0.1", 1e-30L)->Saved(1);
    view.MaxIter = 2000000000;
    const QList<QWidget*> before = ChildForms();
    const QString message = ErrorOf([&] { OpenSavedView(view); });
    EXPECT_EQ(message, QStringLiteral("メモリが足りません。上限 2000000000 の参照軌道には %1 MB が要ります")
                           .arg((DeepJobBytes(2000000000, false) + (uint64_t(1) << 20) - 1) >> 20));
    EXPECT_EQ(ChildForms(), before);
}

// A limit of four million on a 4 x 4 image: refused when its orbit and
// table do not fit the budget, and otherwise computed within its share.
TEST_F(RenderTest, AHugeLimitIsRefusedOrKeptWithinItsShare)
{
    const QString out = dir->filePath(QStringLiteral("x.png"));
    const QStringList args{"image",   "--kind", "mandelbrot", "--centre",  "-0.1,0.1", "--width", "1e-30", "--max-iter",
                           "4000000", "--size", "4",          "--threads", "1",        "-o",      out};
    std::vector<std::string> words;
    for (const QString& a : args) words.push_back(a.toStdString());
    TRenderArgs parsed;
    std::string error;
    ASSERT_TRUE(ParseRenderArgs(words, parsed, error)) << error;
    {
        const TBudget budget(MemoryInUse() + (uint64_t(500) << 20));
        EXPECT_EQ(RunRenderCommand(parsed), 2);
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    const TRun r = Render(args);
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers' own memory would hide what is measured here.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    const uint64_t peak = uint64_t(usage.ru_maxrss) * 1024;
    std::printf("peak %.0f MB for a share of %.0f MB\n", double(peak) / 1048576.0,
                double(DeepJobBytes(4000000, false)) / 1048576.0);
    EXPECT_LT(peak, DeepJobBytes(4000000, false) + (uint64_t(96) << 20));
#endif
}

// An image and its raw counts are replaced as a pair. The counts' file once
// came after the PNG, so a failure there left a new PNG beside the old
// counts; here the EXR's name is so long that no temporary name beside it
// can be made, and both old files stay. A pair that can be written
// replaces both and leaves nothing else.
TEST_F(RenderTest, AnImageAndItsRawCountsAreReplacedTogether)
{
    auto contents = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString png = dir->filePath(QStringLiteral("pair.png"));
    const QString longExr = dir->filePath(QString(248, QLatin1Char('r')) + QStringLiteral(".exr"));
    write(png, "old png");
    write(longExr, "old exr");
    const QStringList view{"image", "--kind", "mandelbrot", "--centre", "-0.75,0.1", "--width",
                           "1e-3",  "--size", "16",         "-o",       png};
    TRun r = Render(view + QStringList{"--raw", longExr});
    EXPECT_EQ(r.Status, 1) << r.Err.toStdString();
    EXPECT_EQ(contents(png), "old png");
    EXPECT_EQ(contents(longExr), "old exr");
    EXPECT_EQ(Files(dir->path()), (QStringList{"pair.png", QString(248, QLatin1Char('r')) + QStringLiteral(".exr")}));

    const QString exr = dir->filePath(QStringLiteral("pair.exr"));
    write(exr, "old exr");
    r = Render(view + QStringList{"--raw", exr});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(ReadSavedView(png).Width, 16);
    TRawCounts raw;
    std::string error;
    EXPECT_TRUE(ReadRawCounts(QFile::encodeName(exr).toStdString(), raw, error)) << error;
    EXPECT_EQ(raw.Width, 16);
    EXPECT_EQ(Files(dir->path()).size(), 3);
}

// Several samples a pixel: on filaments at 1e-100, 3 x 3 samples come at
// least twice as close to 8 x 8 (a large image averaged down in linear
// light) as one sample does; the same pixels on one thread and two and
// from the PNG's own view; the raw file holds every sample and says so.
TEST_F(RenderTest, SamplesComeCloserToTheFinerImage)
{
    const QStringList view{"image", "--kind", "mandelbrot", "--centre", "0,1", "--width", "1e-100", "--size", "60"};
    auto render = [&](const QString& name, const QStringList& more) {
        const QString png = dir->filePath(name);
        const TRun r = Render(view + more + QStringList{"-o", png});
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        return png;
    };
    const QString fine = render("s8.png", {"--samples", "8"}), one = render("s1.png", {});
    const QString three = render("s3.png", {"--samples", "3", "--threads", "1"});
    const QString threeOnTwo = render("s3b.png", {"--samples", "3", "--threads", "2"});
    auto distance = [](const QImage& a, const QImage& b) {
        double sum = 0.0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * a.width() * a.height());
    };
    const double d1 = distance(Rgb32(one), Rgb32(fine)), d3 = distance(Rgb32(three), Rgb32(fine));
    EXPECT_GT(d1, 1.0);  // filaments: one sample is visibly off
    EXPECT_LE(d3, 0.5 * d1) << d1 << " " << d3;
    EXPECT_EQ(Rgb32(threeOnTwo), Rgb32(three));
    EXPECT_EQ(ReadSavedView(three).Samples, 3);

    const QString again = dir->filePath(QStringLiteral("again.png")), exr = dir->filePath(QStringLiteral("s3.exr"));
    ASSERT_EQ(Render({"image", three, "-o", again, "--raw", exr}).Status, 0);
    EXPECT_EQ(Rgb32(again), Rgb32(three));
    TRawCounts raw;
    std::string error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(exr).toStdString(), raw, error)) << error;
    EXPECT_EQ(raw.Width, 180);
    EXPECT_EQ(raw.Height, 180);
    const std::map<std::string, std::string> texts(raw.Texts.begin(), raw.Texts.end());
    EXPECT_EQ(texts.at("spirelleSamples"), "3");
}

// More samples than the memory holds are refused before any work, the old
// file untouched.
TEST_F(RenderTest, SamplesTheMemoryCannotHoldAreRefusedFirst)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers reserve far more address space than the limit here allows.";
#endif
    const QString out = dir->filePath(QStringLiteral("big.png"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    const TRun big = Render({"image", "--kind", "mandelbrot", "--centre", "0,1", "--width", "1e-100", "--size", "4096",
                             "--samples", "8", "-o", out},
                            60000, [] {
                                const rlimit limit{rlim_t(3) << 30, rlim_t(3) << 30};
                                setrlimit(RLIMIT_AS, &limit);
                            });
    EXPECT_EQ(big.Status, 2) << big.Err.toStdString();
    EXPECT_TRUE(big.Err.contains(QStringLiteral("1 画素 8 × 8 のサンプル"))) << big.Err.toStdString();
    QFile back(out);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("old"));
}

// A window's samples from its context menu: computed again at once, kept
// in its view, and the same pixels as the renderer's image of that view.
TEST_F(RenderTest, AWindowsSamplesComeFromItsContextMenu)
{
    const QString file = dir->filePath(QStringLiteral("filaments.png"));
    ASSERT_EQ(
        Render({"image", "--kind", "mandelbrot", "--centre", "0,1", "--width", "1e-100", "--size", "40", "-o", file})
            .Status,
        0);
    TfrmManderu* w = OpenSavedView(ReadSavedView(file));
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    const QImage one = Picture(w);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), w->PaintBox1->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(w->PaintBox1, &menuEvent);
    auto* menu = w->PaintBox1->findChild<QMenu*>(QStringLiteral("mnuImage"));
    ASSERT_NE(menu, nullptr);
    auto* samples = menu->findChild<QMenu*>(QStringLiteral("mnuSamples"));
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->title(), QStringLiteral("1 画素のサンプル"));
    ASSERT_NE(samples->findChild<QAction*>(QStringLiteral("actSamples1")), nullptr);
    EXPECT_TRUE(samples->findChild<QAction*>(QStringLiteral("actSamples1"))->isChecked());
    auto* three = samples->findChild<QAction*>(QStringLiteral("actSamples3"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->text(), QStringLiteral("3 × 3"));
    three->trigger();
    menu->close();
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_EQ(SavedViewOf(w).Samples, 3);
    EXPECT_NE(Picture(w), one);
    EXPECT_EQ(Picture(w).size(), one.size());

    const QString saved = dir->filePath(QStringLiteral("window.png")), again = dir->filePath(QStringLiteral("r.png"));
    w->Image().SavePng(saved, SavedViewOf(w));
    ASSERT_EQ(Render({"image", saved, "-o", again}).Status, 0);
    EXPECT_EQ(Rgb32(again), Picture(w));
    w->Close();
}

// An 80-bit view's raw file has distance estimates too: positive where a
// pixel escaped, 0 where it did not; its PNG the same with and without.
TEST_F(RenderTest, EightyBitRawFilesCarryDistanceEstimates)
{
    const QString png = dir->filePath(QStringLiteral("e.png")), exr = dir->filePath(QStringLiteral("e.exr"));
    const QString plain = dir->filePath(QStringLiteral("p.png"));
    const QStringList view{"image",   "--kind", "mandelbrot", "--centre", "-0.7453,0.1127",
                           "--width", "0.01",   "--size",     "40"};
    ASSERT_EQ(Render(view + QStringList{"-o", png, "--raw", exr}).Status, 0);
    ASSERT_EQ(Render(view + QStringList{"-o", plain}).Status, 0);
    EXPECT_EQ(Rgb32(png), Rgb32(plain));
    TRawCounts raw;
    std::string error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(exr).toStdString(), raw, error)) << error;
    ASSERT_EQ(raw.Distance.size(), size_t(2 * 40 * 40));
    int positive = 0;
    for (size_t i = 0; i < raw.Counts.size(); ++i) {
        const double de = std::hypot(raw.Distance[2 * i], raw.Distance[2 * i + 1]);
        if (raw.Counts[i] == 0) EXPECT_EQ(de, 0.0) << i;
        else EXPECT_GT(de, 0.0) << i;
        positive += de > 0.0 ? 1 : 0;
    }
    EXPECT_GT(positive, 40 * 40 / 2);
}

// Slopes and glow over the colours, at any depth: pixels that never
// escaped keep their colour, the view text keeps the shading, and the PNG
// computes the same pixels again on other threads.
TEST_F(RenderTest, ShadedImagesComeBackFromTheirPng)
{
    for (const char* width : {"0.003", "1e-100"}) {
        SCOPED_TRACE(width);
        const QString centre =
            QString::fromLatin1(width)[0] == '0' ? QStringLiteral("-0.7453,0.1127") : QStringLiteral("0,1");
        const QStringList view{"image", "--kind", "mandelbrot", "--centre", centre, "--width", width, "--size", "40"};
        const QString plain = dir->filePath(QStringLiteral("plain.png")),
                      lit = dir->filePath(QStringLiteral("lit.png"));
        const QString again = dir->filePath(QStringLiteral("again.png"));
        ASSERT_EQ(Render(view + QStringList{"-o", plain}).Status, 0);
        ASSERT_EQ(
            Render(view + QStringList{"-o", lit, "--slopes", "0.6,120,40", "--glow", "0.5,3", "--threads", "1"}).Status,
            0);
        const TShading h = ReadSavedView(lit).Coloring.Shading;
        EXPECT_EQ(h, (TShading{true, 120.0, 40.0, 0.6, true, 0.5, 3.0}));
        ASSERT_EQ(Render({"image", lit, "-o", again, "--threads", "3"}).Status, 0);
        EXPECT_EQ(Rgb32(again), Rgb32(lit));
        const QImage a = Rgb32(plain), b = Rgb32(lit);
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 40 * 40 / 2);
        // Off again: the colours of the plain view.
        ASSERT_EQ(Render({"image", lit, "-o", again, "--slopes", "0", "--glow", "0"}).Status, 0);
        EXPECT_EQ(Rgb32(again), a);
    }
}

// A limit that found itself in rounds comes back bit for bit from the PNG:
// counts and smooth parts alike, and the rounds' limits said both times.
TEST_F(RenderTest, AFoundLimitsImageComesBackBitForBitFromItsPng)
{
    const QString png = dir->filePath(QStringLiteral("found.png")), exr = dir->filePath(QStringLiteral("found.exr"));
    const QString png2 = dir->filePath(QStringLiteral("again.png")), exr2 = dir->filePath(QStringLiteral("again.exr"));
    TRun r = Render({"image", "--kind", "mandelbrot", "--centre", QStringLiteral("%1,%2").arg(kNucleusRe, kNucleusIm),
                     "--width", "1e-31", "--size", "24", "--threads", "3", "-o", png, "--raw", exr});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TSavedView view = ReadSavedView(png);
    ASSERT_GE(view.Rounds.size(), 2u);
    QStringList limits;
    for (const int32_t limit : view.Rounds) limits << QString::number(limit);
    const QString said = QStringLiteral("上限の順: ") + limits.join(QStringLiteral(" → "));
    EXPECT_TRUE(r.Err.contains(said)) << r.Err.toStdString();

    r = Render({"image", png, "--threads", "1", "-o", png2, "--raw", exr2});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(said)) << r.Err.toStdString();
    TRawCounts first, again;
    std::string error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(exr).toStdString(), first, error)) << error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(exr2).toStdString(), again, error)) << error;
    EXPECT_EQ(again.Counts, first.Counts);
    EXPECT_EQ(again.Smooth, first.Smooth);
    EXPECT_EQ(ReadSavedView(png2).Rounds, view.Rounds);
}

// A typed deep view comes out with its colours fitted, says the limit it
// found, and writes its counts and smooth parts as OpenEXR: those of the
// image its PNG's view computes. With the standard level and no smoothing
// the PNG has the colours of the counts themselves.
TEST_F(RenderTest, RawCountsAreTheImagesCountsAndSmoothParts)
{
    const QString png = dir->filePath(QStringLiteral("deep.png"));
    const QString exr = dir->filePath(QStringLiteral("deep.exr"));
    const TRun r =
        Render({"image", "--kind", "mandelbrot", "--centre",
                "-0.775683768009053797469483503934741045728246504615800394794952001400666017222819589894883,"
                "0.136467368294690124733274409617848765197772111592467696407800195400835665974815500875448611",
                "--width", "1e-50", "--size", "48", "-o", png, "--raw", exr});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("上限 65535（自動）、上限で止まった点 0 個"))) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exr + QStringLiteral(".part")));
    TRawCounts raw;
    std::string error;
    ASSERT_TRUE(ReadRawCounts(QFile::encodeName(exr).toStdString(), raw, error)) << error;
    ASSERT_EQ(raw.Width, 48);
    ASSERT_EQ(raw.Height, 48);

    const TSavedView view = ReadSavedView(png);
    EXPECT_EQ(view.Coloring, kDeepColoring);
    const std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(view);
    QEventLoop loop;
    QObject::connect(image->Calculation(), &TCalculation::finished, &loop, &QEventLoop::quit);
    image->StartDeep(2, image->PrepareDeep());
    if (image->Running()) loop.exec();
    ASSERT_TRUE(image->HasSmooth());
    EXPECT_EQ(raw.Counts, std::vector<uint32_t>(image->Cells(), image->Cells() + 48 * 48));
    EXPECT_EQ(raw.Smooth, std::vector<float>(image->SmoothParts(), image->SmoothParts() + 48 * 48));
    EXPECT_EQ(Rgb32(png), image->Picture());
    // A deep image's distance estimates: positive where a pixel escaped, 0
    // where it did not, the direction's modulus the estimate.
    ASSERT_EQ(raw.Distance.size(), size_t(2 * 48 * 48));
    int positive = 0;
    for (size_t i = 0; i < raw.Counts.size(); ++i) {
        const double de = std::hypot(raw.Distance[2 * i], raw.Distance[2 * i + 1]);
        if (raw.Counts[i] == 0) EXPECT_EQ(de, 0.0) << i;
        positive += de > 0.0 ? 1 : 0;
    }
    EXPECT_GT(positive, 48 * 48 / 2);
    // The header says what the values are of: the PNG's view, kind, limit and the renderer.
    const std::map<std::string, std::string> texts(raw.Texts.begin(), raw.Texts.end());
    EXPECT_EQ(texts.at("spirelleView"), WriteSavedView(view));
    EXPECT_EQ(texts.at("spirelleKind"), "TfrmManderu");
    EXPECT_EQ(texts.at("spirelleMaxIter"), std::to_string(view.MaxIter));
    EXPECT_EQ(texts.at("spirelleVersion").rfind("spirelle-render 1.", 0), 0u) << texts.at("spirelleVersion");

    // The colours of the counts: the same view at the standard level.
    const QString plain = dir->filePath(QStringLiteral("plain.png"));
    ASSERT_EQ(Render({"image", png, "-o", plain, "--level", "standard", "--smooth", "no"}).Status, 0);
    const QImage counts = Rgb32(plain);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            wrong += Rgb(counts, x, y) != ToRgb(ValueToColorOf(TChannels{kDefaultRed, kDefaultGreen, kDefaultBlue},
                                                               std::min(raw.Counts[size_t(y) * 48 + x], 65535u)))
                         ? 1
                         : 0;
    EXPECT_EQ(wrong, 0);
}
