// The renderer's command line: what it accepts, what it refuses and why,
// and typed numbers read exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "render/RenderArgs.h"

namespace {
// Splits on runs of whitespace, as a shell would for plain words. An empty line gives an empty
// vector, which is how the no-command case is reached. Quotes mean nothing here, so no argument
// built this way can be empty or hold a space.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    // The extraction is the loop condition, so the failed read at the end of the text stops the
    // loop before anything is pushed.
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Compares the 10 bytes that hold an x87 80-bit extended value. A long double takes up more
// storage than that, and the padding bytes may differ between equal values. Unlike ==, this tells
// -0 from 0. It relies on long double being the x87 format.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
}  // namespace

// ParseDecimal answers twice, through its return value and through its second argument, so both
// are checked for accepted and for refused texts.
TEST(RenderArgs, DecimalsAreReadToTheNearestExtendedValue)
{
    struct Case {
        const char* text;
        // The expected values are written with the L suffix. A plain 0.1 would be rounded to
        // double first, and its bits would then differ from the nearest extended value.
        long double value;
    };
    // Covers an optional sign, a missing digit run on either side of the point, and both cases of
    // the exponent letter. "-0" has to keep its sign, which only a bit comparison shows. 1e-4900
    // lies far below the range of double, so a parser that went through double would return zero.
    const Case good[] = {
        {"0.1", 0.1L},
        {"-0.75", -0.75L},
        {"+2", 2.0L},
        {".5", 0.5L},
        {"5.", 5.0L},
        {"1e-3", 1e-3L},
        {"-1.5E+2", -150.0L},
        {"0", 0.0L},
        {"-0", -0.0L},
        {"0.28210000000000000000000000001", 0.2821L},  // beyond the 64-bit mantissa: rounds to the nearest
        {"1e-4900", 1e-4900L},
    };
    for (const Case& c : good) {
        // Starts from 7, which is none of the expected values, so a parser that returns true
        // without storing a result fails the bit comparison.
        long double v = 7.0L;
        EXPECT_TRUE(ParseDecimal(c.text, v)) << c.text;
        EXPECT_TRUE(SameBits(v, c.value)) << c.text;
    }
    // Hex, inf, nan and leading blanks are forms strtold accepts, so passing the text straight to
    // it would not be enough. "1 " and "1.2.3" begin with a valid number, so the whole text must
    // be consumed. 1e99999 is well formed but overflows, and the last entry is a full-width digit,
    // not ASCII.
    for (const char* bad :
         {"", "-", ".", "e5", "1e", "0x1p3", "inf", "nan", "1,5", " 1", "1 ", "1e99999", "--1", "1.2.3", "１"}) {
        long double v = 7.0L;
        EXPECT_FALSE(ParseDecimal(bad, v)) << bad;
        // A refused text must leave the caller's variable as it was, so 7 has to survive.
        EXPECT_EQ(v, 7.0L) << bad;
    }
}

// ShortestDecimal and ParseDecimal are tested as a pair: text made by the first must give back the
// identical value through the second.
TEST(RenderArgs, TheShortestDecimalReadsBackToTheSameBits)
{
    // -0.123 has no exact binary form, so printing the stored value in full would give a long tail
    // of digits. The expected text is the shortest one that still identifies the value.
    EXPECT_EQ(ShortestDecimal(-0.123L), "-0.123");
    EXPECT_EQ(ShortestDecimal(0.745L), "0.745");
    EXPECT_EQ(ShortestDecimal(0.0L), "0");
    // A migrated constant uses all 64 bits of its significand.
    for (long double v : {-0.7436438870371587047L, 0.1318259042053119L + 0x1p-62L, 1e-300L, -2.5e-4930L, 1.0L / 3}) {
        // Adding 0x1p-62 to 0.1318259042053119 moves it 16 units in the last place, so those 16
        // digits no longer identify it and more must be printed. -2.5e-4930 sits close to the
        // smallest normal long double, about 3.4e-4932.
        const std::string text = ShortestDecimal(v);
        long double back = 0.0L;
        EXPECT_TRUE(ParseDecimal(text, back)) << text;
        // Equality of bits, not closeness: an error of one unit in the last place fails.
        EXPECT_TRUE(SameBits(back, v)) << text;
    }
}

TEST(RenderArgs, TheTypedSquareIsCentredAndUnturned)
{
    // The second argument is the full side, so each corner lies 0.25 from the centre on both axes.
    // The real part of the left corners is -0.75 - 0.25 = -1.
    const TView v = CentredView(MakeComplex(-0.75L, 0.1L), 0.5L);
    EXPECT_EQ(v.BottomLeft.Re, -0.75L - 0.25L);
    EXPECT_EQ(v.BottomLeft.Im, 0.1L - 0.25L);
    // Unturned means that the two bottom corners share an imaginary part and the two left corners
    // share a real part. The sums are compared exactly, so the view must be computed in long
    // double as well.
    EXPECT_EQ(v.BottomRight.Re, -0.75L + 0.25L);
    EXPECT_EQ(v.BottomRight.Im, 0.1L - 0.25L);
    EXPECT_EQ(v.TopLeft.Re, -0.75L - 0.25L);
    EXPECT_EQ(v.TopLeft.Im, 0.1L + 0.25L);
}

// Successful parses, run one after another. ASSERT is used for the parse itself because the field
// checks after it mean nothing if it failed.
TEST(RenderArgs, EachCommandTakesItsOwnOptions)
{
    // The same object is passed to every call in this test, so a parse must also clear what an
    // earlier line set. Later checks depend on this: the size is 1920x1080 after the second call
    // and must be 0 after the third, which has no --size.
    TRenderArgs a;
    std::string error;
    ASSERT_TRUE(ParseRenderArgs(Words("image in.png -o out.png --size 300 --threads 3"), a, error)) << error;
    EXPECT_EQ(a.Command, TRenderCommand::Image);
    // Typed is false when the view comes from an input PNG, and true when it is given by --kind,
    // --centre and --width.
    EXPECT_FALSE(a.Typed);
    EXPECT_EQ(a.Input, "in.png");
    EXPECT_EQ(a.Output, "out.png");
    // A single number sets both sides, so 300 means 300x300.
    EXPECT_EQ(a.SizeW, 300);
    EXPECT_EQ(a.SizeH, 300);
    EXPECT_EQ(a.Threads, 3);
    ASSERT_TRUE(ParseRenderArgs(Words("image in.png -o out.png --size 1920x1080"), a, error)) << error;
    EXPECT_EQ(a.SizeW, 1920);
    EXPECT_EQ(a.SizeH, 1080);

    // The output ends in .PNG, so the extension check must ignore case. The centre and constant
    // begin with a minus sign and must still be taken as values, not as options.
    ASSERT_TRUE(ParseRenderArgs(
        Words("image --kind julia3 --julia -0.123,0.745 --centre -0.5,-1e-2 --width 0.25 -o j.PNG"), a, error))
        << error;
    EXPECT_TRUE(a.Typed);
    // The number in the option word is the power, while the enumerator's number is one less:
    // julia3 gives Julia2.
    EXPECT_EQ(a.Kind, TViewKind::Julia2);  // z^3
    EXPECT_EQ(a.JuliaC.Re, -0.123L);
    EXPECT_EQ(a.JuliaC.Im, 0.745L);
    EXPECT_EQ(a.Centre.Im, -1e-2L);
    EXPECT_EQ(a.Width, 0.25L);
    // Zero stands for "not given" in the sizes and the thread count. It cannot clash with a typed
    // value, since the ranges of --size and --threads begin at 1.
    EXPECT_EQ(a.SizeW, 0);
    EXPECT_EQ(a.SizeH, 0);
    EXPECT_EQ(a.Threads, 0);

    // None of these options has been on a line so far, so they must all still test as unset.
    EXPECT_FALSE(a.Level || a.Period || a.Smooth || a.AutoIter);
    ASSERT_TRUE(ParseRenderArgs(Words("image in.png -o o.png --level cycle --period 0.25 --smooth no --max-iter auto"),
                                a, error))
        << error;
    EXPECT_EQ(a.Level, TLevelMode::Cycle);
    EXPECT_EQ(a.Period, 0.25);
    EXPECT_EQ(a.Smooth, false);
    EXPECT_TRUE(a.AutoIter);
    // With auto, the flag carries the choice and the number stays 0, a value --max-iter itself
    // refuses.
    EXPECT_EQ(a.MaxIter, 0);
    EXPECT_TRUE(a.Raw.empty());
    ASSERT_TRUE(ParseRenderArgs(Words("image in.png -o o.png --raw counts.EXR"), a, error)) << error;
    // The extension is matched without regard to case, but the name is stored exactly as typed.
    EXPECT_EQ(a.Raw, "counts.EXR");
    ASSERT_TRUE(ParseRenderArgs(Words("sequence in.png --frames 2 -o d --level standard --smooth yes"), a, error))
        << error;
    EXPECT_EQ(a.Level, TLevelMode::Standard);
    EXPECT_EQ(a.Smooth, true);
    // The line before has no --samples, and that must be distinguishable from an explicit
    // --samples 1, which the loop below expects to count as given.
    EXPECT_FALSE(a.Samples);
    for (const char* line : {"image in.png -o o.png --samples 3", "sequence in.png --frames 2 -o d --samples 8",
                             "zoom in.png --frames 2 -o d --samples 1"}) {
        ASSERT_TRUE(ParseRenderArgs(Words(line), a, error)) << line << ": " << error;
        EXPECT_TRUE(a.Samples) << line;
    }
    // Left by the loop's last line, the zoom with --samples 1.
    EXPECT_EQ(a.Samples, 1);

    ASSERT_TRUE(ParseRenderArgs(Words("sequence in.png --frames 24 -o dir --shard 3/4"), a, error)) << error;
    EXPECT_EQ(a.Frames, 24);
    // Shard indexes start at 0, so 3/4 is the last of four shards; 4/4 is refused in the table
    // further down.
    EXPECT_EQ(a.ShardIndex, 3);
    EXPECT_EQ(a.ShardCount, 4);
    ASSERT_TRUE(ParseRenderArgs(Words("video dir -o z.webm --fps 25"), a, error)) << error;
    EXPECT_EQ(a.Fps, 25);
    ASSERT_TRUE(ParseRenderArgs(Words("video dir -o z.apng"), a, error)) << error;
    // The rate a video line gets without --fps. A zoom without it gets 30 instead.
    EXPECT_EQ(a.Fps, 10);
    ASSERT_TRUE(ParseRenderArgs(Words("sheet dir -o s.bmp"), a, error)) << error;
    EXPECT_EQ(a.Command, TRenderCommand::Sheet);
    // Without --frames, the frame count is worked out from --seconds and the rate, so the rate
    // must be settled first, whatever the order of the options.
    ASSERT_TRUE(ParseRenderArgs(Words("zoom --kind mandelbrot --centre -0.75,0.1 --width 1e-50 --seconds 2.5 "
                                      "--size 640x360 --from-width 3 --max-iter 100000 --level cycle -o z.MP4"),
                                a, error))
        << error;
    EXPECT_EQ(a.Command, TRenderCommand::Zoom);
    EXPECT_TRUE(a.Typed);
    EXPECT_EQ(a.Frames, 75);  // 2.5 s at 30 frames a second
    EXPECT_EQ(a.Fps, 30);
    EXPECT_EQ(a.SizeW, 640);
    EXPECT_EQ(a.SizeH, 360);
    EXPECT_EQ(a.FromWidth, 3.0L);
    EXPECT_EQ(a.MaxIter, 100000);
    // Decided by the output's extension, again ignoring case: .MP4 makes a video.
    EXPECT_TRUE(a.ToVideo);
    ASSERT_TRUE(ParseRenderArgs(Words("zoom in.png --frames 8 --fps 12 --shard 1/3 -o frames.d"), a, error)) << error;
    EXPECT_EQ(a.Input, "in.png");
    EXPECT_EQ(a.Frames, 8);
    EXPECT_EQ(a.Fps, 12);
    EXPECT_EQ(a.ShardIndex, 1);
    EXPECT_EQ(a.ShardCount, 3);
    // The .d ending is not a video extension, so the output is taken as a folder of frames. That
    // is also why --shard is allowed on this line; with a video output it is refused.
    EXPECT_FALSE(a.ToVideo);
    ASSERT_TRUE(ParseRenderArgs(Words("zoom in.png --seconds 1 --fps 24 -o z.webm"), a, error)) << error;
    // Here the given rate replaces the default of 30 in the conversion: 1 s at 24 frames a second
    // is 24 frames.
    EXPECT_EQ(a.Frames, 24);
    // Help needs neither a command word nor an output.
    ASSERT_TRUE(ParseRenderArgs(Words("--help"), a, error)) << error;
    EXPECT_EQ(a.Command, TRenderCommand::Help);

    // The US spelling, and the widest view there is.
    ASSERT_TRUE(ParseRenderArgs(Words("image --kind mandelbrot --center -0.5,0.25 --width 1e6 -o c.png"), a, error))
        << error;
    // The centre is also kept as the typed text. A deep zoom can need more digits than the 64-bit
    // significand of a long double holds, and the text does not lose them.
    EXPECT_EQ(a.CentreRe, "-0.5");
    EXPECT_EQ(a.CentreIm, "0.25");
    // The upper bound is inclusive: 1e6 is accepted here, while 1000001 is refused below.
    EXPECT_EQ(a.Width, 1e6L);
    // A video takes its folder's rate unless one is given.
    ASSERT_TRUE(ParseRenderArgs(Words("video dir -o z.mp4"), a, error)) << error;
    // Fps alone cannot show whether the option was typed, because --fps 10 stores the same number
    // as the default. This flag tells the two apart.
    EXPECT_FALSE(a.FpsGiven);
    ASSERT_TRUE(ParseRenderArgs(Words("video dir -o z.mp4 --fps 10"), a, error)) << error;
    EXPECT_TRUE(a.FpsGiven);
    ASSERT_TRUE(ParseRenderArgs(Words("resume frames --shard 3/8 --threads 2"), a, error)) << error;
    EXPECT_EQ(a.Command, TRenderCommand::Resume);
    // For resume, the one positional word is the folder to go on writing, so it is stored in
    // Output and not in Input.
    EXPECT_EQ(a.Output, "frames");
    // resume takes no --frames, so at parse time the shard count is held only against the general
    // limit of 99999 frames.
    EXPECT_EQ(a.ShardIndex, 3);
    EXPECT_EQ(a.ShardCount, 8);
    EXPECT_EQ(a.Threads, 2);
}

// Checks the reason as well as the refusal, so a line turned down for the wrong cause fails too.
// Changing the wording of a message means changing its row here.
TEST(RenderArgs, BadCommandLinesAreRefusedWithTheirReason)
{
    struct Case {
        // Split by Words, so a value typed with a space in it arrives as two words, as in --centre
        // 0 1.
        const char* line;
        // The complete expected text, including the quoted value and any number worked out at run
        // time, such as the frame count in a shard message.
        const char* message;
    };
    // Several rows sit just past a limit. --seconds 0.01 at 30 frames a second is 0.3 frames,
    // below 2; --hold 4000 is 120000 frames, above 99999. Others fix which reason wins: a bad
    // --centre value is reported before the stray second word, and a repeated --center is named as
    // --centre. In a.exr.png only the last extension counts. --verbose takes no value, so the 1
    // after it becomes a second input.
    const Case cases[] = {
        {"", "コマンドがありません（image, sequence, zoom, resume, video, sheet のどれか）"},
        {"draw in.png -o x.png",
         "知らないコマンド 'draw' です（image, sequence, zoom, resume, video, sheet のどれか）"},
        {"image in.png", "出力先 -o がありません"},
        {"image in.png -o", "'-o' の値がありません"},
        {"image in.png -o a.png -o b.png", "'-o' が二度指定されています"},
        {"image in.png -o a.png --frames 3", "image に '--frames' というオプションはありません"},
        {"image -o a.png", "入力の PNG を一つ指定してください"},
        {"image a.png b.png -o c.png", "入力の PNG を一つ指定してください"},
        {"image in.png -o out.bmp", "出力 'out.bmp' は .png のファイル名にしてください"},
        {"image in.png -o a.png --size 0", "--size '0' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --size 4097", "--size '4097' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --size 2e2", "--size '2e2' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --threads 65", "--threads '65' は 1 から 64 までの整数ではありません"},
        {"image in.png -o a.png --threads -1", "--threads '-1' は 1 から 64 までの整数ではありません"},
        {"image --kind newton --centre 0,0 --width 1 -o a.png",
         "知らない種類 'newton' です（mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4 のどれか）"},
        {"image --centre 0,0 --width 1 -o a.png", "--kind がありません"},
        {"image --kind julia --width 1 -o a.png", "--centre がありません"},
        {"image --kind julia --centre 0,0 -o a.png", "--width がありません"},
        {"image in.png --kind julia --centre 0,0 --width 1 -o a.png",
         "入力の PNG と --kind/--centre/--width は一緒に使えません"},
        {"image --kind mandelbrot --julia 0,0 --centre 0,0 --width 1 -o a.png",
         "--julia はジュリア集合（julia, julia3, julia4）にだけ指定できます"},
        {"image --kind julia --julia 0.1 --centre 0,0 --width 1 -o a.png",
         "--julia '0.1' は「実部,虚部」の有限の十進数ではありません"},
        {"image --kind mandelbrot --centre 0,inf --width 1 -o a.png",
         "--centre '0,inf' は「実部,虚部」の有限の十進数ではありません"},
        {"image --kind mandelbrot --centre 0x1p0,0 --width 1 -o a.png",
         "--centre '0x1p0,0' は「実部,虚部」の有限の十進数ではありません"},
        {"image --kind mandelbrot --centre 0,0 --width 0 -o a.png",
         "--width '0' は 1e-4900 から 1e6 までの数にしてください"},
        {"image --kind mandelbrot --centre 0,0 --width -1 -o a.png",
         "--width '-1' は 1e-4900 から 1e6 までの数にしてください"},
        {"image --kind mandelbrot --centre 0,0 --width 1e5000 -o a.png",
         "--width '1e5000' は 1e-4900 から 1e6 までの数にしてください"},
        // Below the range, however far: the same range, not another reason.
        {"image --kind mandelbrot --centre 0,0 --width 1e-5000 -o a.png",
         "--width '1e-5000' は 1e-4900 から 1e6 までの数にしてください"},
        {"image --kind mandelbrot --centre 0,0 --width 1e-4901 -o a.png",
         "--width '1e-4901' は 1e-4900 から 1e6 までの数にしてください"},
        {"image --kind mandelbrot --centre 0,0 --width abc -o a.png", "--width 'abc' は十進数ではありません"},
        // The go-to dialog's bound on a centre, and beyond the long double range.
        {"image --kind mandelbrot --centre 1e7,0 --width 1 -o a.png",
         "--centre の実部と虚部は -1e6 から 1e6 までにしてください"},
        {"image --kind mandelbrot --centre 0,-1000000.0001 --width 1 -o a.png",
         "--centre の実部と虚部は -1e6 から 1e6 までにしてください"},
        {"image --kind mandelbrot --centre 2e4933,0 --width 1 -o a.png",
         "--centre '2e4933,0' は「実部,虚部」の有限の十進数ではありません"},
        {"image --kind julia --centre 0,0 --width 1 -o a.png", "ジュリア集合には定数 --julia RE,IM が要ります"},
        {"image in.png -o a.png --max-iter 0", "--max-iter '0' は正の整数か auto にしてください"},
        {"image in.png -o a.png --max-iter 2147483648", "--max-iter '2147483648' は正の整数か auto にしてください"},
        {"image in.png -o a.png --max-iter Auto", "--max-iter 'Auto' は正の整数か auto にしてください"},
        {"image in.png -o a.png --level smooth", "--level 'smooth' は standard, fit, cycle のどれかにしてください"},
        {"image in.png -o a.png --level cycle --period 0", "--period '0' は 0 より大きく 1e6 までの数にしてください"},
        {"image in.png -o a.png --level cycle --period 1e7",
         "--period '1e7' は 0 より大きく 1e6 までの数にしてください"},
        {"image in.png -o a.png --level cycle --period x", "--period 'x' は 0 より大きく 1e6 までの数にしてください"},
        {"image in.png -o a.png --period 0.5", "--period は --level cycle と一緒に指定してください"},
        {"image in.png -o a.png --level fit --period 0.5", "--period は --level cycle と一緒に指定してください"},
        {"image in.png -o a.png --smooth 1", "--smooth '1' は yes か no にしてください"},
        {"image in.png -o a.png --samples 0",
         "--samples '0' は 1 から 8 までの整数にしてください（1 画素 N × N のサンプル）"},
        {"image in.png -o a.png --samples 9",
         "--samples '9' は 1 から 8 までの整数にしてください（1 画素 N × N のサンプル）"},
        {"image in.png -o a.png --samples 2x2",
         "--samples '2x2' は 1 から 8 までの整数にしてください（1 画素 N × N のサンプル）"},
        {"video dir -o v.mp4 --samples 2", "video に '--samples' というオプションはありません"},
        {"image in.png -o a.png --slopes 2",
         "--slopes '2' は 強さ[,光の向き[,高さ]]（強さ 0〜1、向き -360〜360 度、高さ 0〜90 度）にしてください"},
        {"image in.png -o a.png --slopes 0.5,10,95",
         "--slopes '0.5,10,95' は 強さ[,光の向き[,高さ]]（強さ 0〜1、向き -360〜360 度、高さ 0〜90 度）にしてください"},
        {"image in.png -o a.png --glow 0.5,0",
         "--glow '0.5,0' は 濃さ[,幅]（濃さ 0〜1、幅は画素で 0 より大きく 1e6 まで）にしてください"},
        {"image in.png -o a.png --glow x",
         "--glow 'x' は 濃さ[,幅]（濃さ 0〜1、幅は画素で 0 より大きく 1e6 まで）にしてください"},
        {"video dir -o v.mp4 --level fit", "video に '--level' というオプションはありません"},
        {"image in.png -o a.png --raw a.tif", "--raw 'a.tif' は .exr のファイル名にしてください"},
        {"image in.png -o a.exr.png --raw a.exr.png", "--raw 'a.exr.png' は .exr のファイル名にしてください"},
        {"sequence in.png --frames 2 -o d --raw a.exr", "sequence に '--raw' というオプションはありません"},
        {"sequence in.png -o dir", "コマ数 --frames がありません"},
        {"sequence in.png --frames 1 -o dir", "--frames '1' は 2 から 99999 までの整数ではありません"},
        {"sequence in.png --frames 100000 -o dir", "--frames '100000' は 2 から 99999 までの整数ではありません"},
        {"sequence in.png --frames 24 -o dir --shard 4/4",
         "--shard '4/4' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        {"sequence in.png --frames 24 -o dir --shard -1/4",
         "--shard '-1/4' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        {"sequence in.png --frames 24 -o dir --shard 0/0",
         "--shard '0/0' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        {"sequence in.png --frames 24 -o dir --shard 2",
         "--shard '2' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        // More shards than frames (and no overflow past the last frame).
        {"sequence in.png --frames 24 -o dir --shard 2/25",
         "--shard '2/25' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        {"sequence in.png --frames 24 -o dir --shard 2/2147483647",
         "--shard '2/2147483647' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        {"sequence in.png --frames 24 -o dir --shard 1/2/3",
         "--shard '1/2/3' は 0 ≤ I < S ≤ コマ数 (24) の「I/S」ではありません"},
        {"video dir -o z.avi", "出力 'z.avi' は .mp4, .webm, .apng のどれかのファイル名にしてください"},
        {"video dir -o z.mp4 --fps 0", "--fps '0' は 1 から 120 までの整数ではありません"},
        {"video -o z.mp4", "コマのフォルダーを一つ指定してください"},
        {"sheet dir -o s.png", "出力 's.png' は .bmp のファイル名にしてください"},
        // Sizes of two sides.
        {"image in.png -o a.png --size 0x0", "--size '0x0' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --size 640x", "--size '640x' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --size 640X360",
         "--size '640X360' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --size 5000x100",
         "--size '5000x100' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        {"image in.png -o a.png --size 64x64x64",
         "--size '64x64x64' は 1 から 4096 までの整数 N か「幅x高さ」ではありません"},
        // The zoom.
        {"zoom in.png -o d --speed 0",
         "--speed '0' は 0 より大きく 1e4 までの数（1 秒に何回 2 倍に拡大するか）にしてください"},
        {"zoom in.png -o d --speed 2 --frames 10", "--frames, --seconds, --speed はどれか一つにしてください"},
        {"zoom in.png -o d --ease slow", "--ease 'slow' は none, in, out, both のどれかにしてください"},
        {"zoom in.png -o d --hold -1", "--hold '-1' は 0 以上の秒数（30 コマ/秒で 99999 コマまで）にしてください"},
        {"zoom in.png -o d --hold 4000", "--hold '4000' は 0 以上の秒数（30 コマ/秒で 99999 コマまで）にしてください"},
        {"zoom in.png -o d --phase 1", "--phase '1' は 0 以上 1 未満の数（回り）にしてください"},
        {"zoom in.png -o d --phase 0.5 --level standard",
         "--phase は巡る色（--level cycle か zoom の既定の色）にだけ指定できます"},
        {"zoom in.png -o d --verbose 1", "入力の PNG を一つ指定してください"},
        {"zoom in.png -o d --frames 1", "--frames '1' は 2 から 99999 までの整数ではありません"},
        {"zoom in.png -o d --frames 0", "--frames '0' は 2 から 99999 までの整数ではありません"},
        {"zoom in.png -o d --frames 10 --seconds 2", "--frames, --seconds, --speed はどれか一つにしてください"},
        {"zoom in.png -o d --seconds 0", "--seconds '0' は 0 より大きい十進数にしてください"},
        {"zoom in.png -o d --seconds -1", "--seconds '-1' は 0 より大きい十進数にしてください"},
        {"zoom in.png -o d --seconds nan", "--seconds 'nan' は 0 より大きい十進数にしてください"},
        {"zoom in.png -o d --seconds 0.01", "--seconds '0.01' は 30 コマ/秒で 2 から 99999 コマにしてください"},
        {"zoom in.png -o d --seconds 1e9 --fps 10", "--seconds '1e9' は 10 コマ/秒で 2 から 99999 コマにしてください"},
        {"zoom in.png -o d --frames 10 --fps 0", "--fps '0' は 1 から 120 までの整数ではありません"},
        {"zoom in.png -o d --frames 10 --from-width 0", "--from-width '0' は 0 より大きく 1e6 までの数にしてください"},
        {"zoom in.png -o d --frames 10 --from-width 1e7",
         "--from-width '1e7' は 0 より大きく 1e6 までの数にしてください"},
        {"zoom in.png -o d --frames 10 --max-iter 0", "--max-iter '0' は 1 から 2147483646 までの整数にしてください"},
        {"zoom in.png -o d --frames 10 --max-iter auto",
         "--max-iter 'auto' は 1 から 2147483646 までの整数にしてください"},
        {"zoom in.png -o z.avi --frames 10",
         "出力 'z.avi' はフォルダーか .mp4, .webm, .apng のファイル名にしてください"},
        {"zoom in.png -o z.png --frames 10",
         "出力 'z.png' はフォルダーか .mp4, .webm, .apng のファイル名にしてください"},
        {"zoom in.png -o z.mp4 --frames 10 --shard 0/2", "--shard はコマのフォルダーへの出力にだけ指定できます"},
        {"zoom in.png -o d --frames 10 --shard 10/10",
         "--shard '10/10' は 0 ≤ I < S ≤ コマ数 (10) の「I/S」ではありません"},
        {"zoom -o d --frames 10", "入力の PNG を一つ指定してください"},
        {"zoom --kind mandelbrot --centre 0,0 -o d --frames 10", "--width がありません"},
        {"zoom in.png -o d --frames 10 --raw a.exr", "zoom に '--raw' というオプションはありません"},
        // The desktop's ranges for the width and the constant.
        {"image --kind mandelbrot --centre 0,0 --width 1e4000 -o a.png",
         "--width '1e4000' は 1e-4900 から 1e6 までの数にしてください"},
        {"zoom --kind mandelbrot --centre 0,0 --width 1000001 -o d --frames 10",
         "--width '1000001' は 1e-4900 から 1e6 までの数にしてください"},
        {"image --kind julia --julia 1e7,0 --centre 0,0 --width 1 -o a.png",
         "--julia の実部と虚部は -1e6 から 1e6 までにしてください"},
        {"image --kind julia --julia 0,-1000000.5 --centre 0,0 --width 1 -o a.png",
         "--julia の実部と虚部は -1e6 から 1e6 までにしてください"},
        // A centre typed as two words says what the option takes.
        {"image --kind mandelbrot --centre 0 1 --width 1 -o a.png",
         "--centre '0' は「実部,虚部」ではありません（二つの十進数を空白なしのコンマでつなぎます。例: "
         "--centre -0.75,0.1）"},
        {"zoom --kind mandelbrot --center -0.75 0.1 --width 1e-9 --frames 10 -o d",
         "--centre '-0.75' は「実部,虚部」ではありません（二つの十進数を空白なしのコンマでつなぎます。例: "
         "--centre -0.75,0.1）"},
        {"image --kind mandelbrot --centre 0,0 --center 0,0 --width 1 -o a.png", "'--centre' が二度指定されています"},
        // Fitted levels would jump from frame to frame.
        {"zoom in.png -o d --frames 10 --level fit",
         "zoom に --level fit は使えません（コマごとに合わせた色はコマからコマへ跳ぶので、zoom は --level cycle "
         "を使います）"},
        {"resume", "コマのフォルダーを一つ指定してください"},
        {"resume d -o e", "resume に '-o' というオプションはありません"},
        {"resume d --frames 3", "resume に '--frames' というオプションはありません"},
        {"resume d --shard 2/2", "--shard '2/2' は 0 ≤ I < S ≤ コマ数 (99999) の「I/S」ではありません"},
    };
    for (const Case& c : cases) {
        // The checks below do not print the command line themselves, so this trace is what shows
        // which row failed.
        SCOPED_TRACE(c.line);
        // Made anew for each row, so no field or message from an earlier refusal can make a later
        // row pass.
        TRenderArgs a;
        std::string error;
        // Only the refusal and its message are promised; what a holds after a failed parse is not
        // checked.
        EXPECT_FALSE(ParseRenderArgs(Words(c.line), a, error));
        // EXPECT rather than ASSERT lets the loop go on, so one run reports all the failing rows.
        EXPECT_EQ(error, c.message);
    }
}
