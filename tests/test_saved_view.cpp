// The view carried in a saved PNG: exact values, the whole round trip, and
// every kind of damaged text refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "image/SavedView.h"

namespace {
using L = std::numeric_limits<long double>;

// An x87 extended value fills 10 bytes and the rest of its storage is padding with no defined
// content, so just those 10 are compared. Unlike ==, this tells -0.0 from 0.0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The valid view the tests start from; each changes the fields it is about. It is neither deep nor
// coloured in a new way and has no selection, so as it stands it is written as version 1.
TSavedView SampleView()
{
    TSavedView v;
    v.Kind = TViewKind::Julia2;
    v.Width = 300;
    v.Height = 300;
    v.Threads = 4;
    // The bottom edge runs by (0.05229, 0.01) and the left edge by (-0.0077, 0.0501), so the view
    // is turned and not quite square. No corner can be worked out from the other two, and a reader
    // that swapped or derived one would be caught.
    v.View = TView{MakeComplex(-0.7523L, -0.1L), MakeComplex(-0.70001L, -0.09L), MakeComplex(-0.76L, -0.0499L)};
    v.JuliaC = MakeComplex(-0.123L, 0.745L);
    v.Red = TColorChannel{0x0000FF, 5, true, -20, 140, 17};
    // Both ends of the 32-bit range, which have to be accepted; the damaged texts below go one
    // past it with 2147483648.
    v.Green = TColorChannel{0x00FF00, 1, false, INT32_MIN, INT32_MAX, 0};
    v.Blue = TColorChannel{0xFFFFFF, 6, false, 0, 100, -3};
    // Computed last because it reads the corners and the size set above. Tests that move the
    // corners afterwards keep this limit unless they set their own.
    v.MaxIter = ComputeMaxIter(v.View, v.Width, v.Height);
    return v;
}

// Compares the fields that a version 1 text carries. The selection, Deep, the centre strings, the
// coloring, the rounds and the samples are not looked at here, so a test that sets them must check
// them itself.
void ExpectSameView(const TSavedView& a, const TSavedView& b)
{
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Threads, b.Threads);
    // Numbers are compared by their bits, since a text that lost the last digit or the sign of a
    // zero would still look right when printed.
    for (auto [x, y] :
         {std::pair{a.View.BottomLeft, b.View.BottomLeft}, std::pair{a.View.BottomRight, b.View.BottomRight},
          std::pair{a.View.TopLeft, b.View.TopLeft}, std::pair{a.JuliaC, b.JuliaC}}) {
        EXPECT_TRUE(SameBits(x.Re, y.Re));
        EXPECT_TRUE(SameBits(x.Im, y.Im));
    }
    EXPECT_EQ(a.Red, b.Red);
    EXPECT_EQ(a.Green, b.Green);
    EXPECT_EQ(a.Blue, b.Blue);
    EXPECT_EQ(a.MaxIter, b.MaxIter);
}

// A version 1 text as version 2 with the given selection line.
std::string Version2(const std::string& text, const std::string& selection)
{
    // Keeps everything from the first line break on, so just the header changes and the line break
    // after it is the old one.
    std::string v2 = "Spirelle view 2" + text.substr(text.find('\n'));
    // The selection line belongs directly before the red channel. A text without "red " would make
    // insert throw, which stops the test instead of letting it go on with an unchanged text.
    v2.insert(v2.find("red "), selection + "\n");
    return v2;
}

// Replaces the first line starting with `key ` by `line` (or removes it).
std::string WithLine(std::string text, const std::string& key, const std::string& line)
{
    // The space after the key keeps "centre" from matching "centre-bits". The search is not tied
    // to the start of a line, so a key must not turn up earlier inside another one. If it is
    // missing, replace throws and the case cannot pass by accident.
    const size_t at = text.find(key + " ");
    const size_t eol = text.find('\n', at);
    // The count takes in the line break, so removing a line leaves no blank one behind, and a
    // replacement brings its own.
    text.replace(at, eol - at + 1, line.empty() ? std::string() : line + "\n");
    return text;
}
}  // namespace

TEST(SavedView, EveryBitOfAnExtendedValueSurvivesTheText)
{
    // Both zeros, the ends of the subnormal and normal ranges, and fractions that have no finite
    // binary form and so use the whole 64-bit significand.
    const long double values[] = {0.0L,
                                  -0.0L,
                                  L::denorm_min(),
                                  -L::denorm_min(),
                                  L::min() - L::denorm_min(),  // the largest value below the normal range
                                  L::min(),
                                  L::max(),
                                  -L::max(),
                                  L::epsilon(),
                                  1.0L / 3.0L,
                                  -2.2L,
                                  1.35L,
                                  0.1L,
                                  std::numbers::pi_v<long double>,
                                  -0.7499999999999999999L};
    for (long double v : values) {
        const std::string text = ExactText(v);
        // 1.0 is not among the values, so a parser that reports success without storing a result
        // is caught.
        long double back = 1.0L;
        ASSERT_TRUE(ParseExact(text, back)) << text;
        EXPECT_TRUE(SameBits(v, back)) << text;
        EXPECT_EQ(std::signbit(v), std::signbit(back)) << text;
    }
    // The notation is a hexadecimal significand without 0x and a power of two after the p: 1p+20
    // is 1048576, and 8p+18 is 8 * 2^18 = 2097152. Zero keeps its sign.
    EXPECT_EQ(ExactText(-0.0L), "-0p+0");
    // Infinities and nan, text left over at the end, the 0x prefix, a missing exponent or
    // significand, spaces on either side and a decimal comma: the whole string has to be one
    // finite number.
    for (const char* bad : {"", "inf", "-inf", "nan", "1e5x", "0x1p0", "1p", " 1p0", "1p0 ", "1,5p0", "p0"}) {
        long double v = 7.0L;
        EXPECT_FALSE(ParseExact(bad, v)) << bad;
        // A refused text leaves the caller's value as it was.
        EXPECT_EQ(v, 7.0L);
    }
}

TEST(SavedView, AViewComesBackWhole)
{
    // The kind is stored by name, so each one needs its own trip through the writer and the
    // reader.
    for (TViewKind kind : {TViewKind::Manderu, TViewKind::Manderu2, TViewKind::Manderu3, TViewKind::Julia,
                           TViewKind::Julia2, TViewKind::Julia3}) {
        TSavedView v = SampleView();
        v.Kind = kind;
        TSavedView back;
        std::string error;
        ASSERT_TRUE(ParseSavedView(WriteSavedView(v), back, error)) << error;
        ExpectSameView(v, back);
    }
    const std::string text = WriteSavedView(SampleView());
    // Cuts the text at the end of the threads line, which pins the header, the names and the order
    // of the first lines as they stand in files.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("threads"))),
              "Spirelle view 1\nkind TfrmJulia2\nsize 300 300\nthreads 4");
}

// A window's selection square comes back to the last bit (version 2); a view
// without one is still written as version 1, which older readers take.
TEST(SavedView, TheSelectionSquareComesBackWhole)
{
    TSavedView v = SampleView();
    v.HasSelection = true;
    // 99/7, 0.1 and pi/3 have no finite binary form, so writing them with too few digits would
    // change their last bits. The angle is negative to carry a sign as well.
    v.Selection = TSelection{150.25L, 99.0L / 7.0L, 0.1L, -std::numbers::pi_v<long double> / 3.0L};
    const std::string text = WriteSavedView(v);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Spirelle view 2");
    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
    ExpectSameView(v, back);
    // The common comparison leaves the selection out, so it is checked here, and the four values
    // follow only if there is one.
    ASSERT_TRUE(back.HasSelection);
    for (auto [a, b] :
         {std::pair{v.Selection.X, back.Selection.X}, std::pair{v.Selection.Y, back.Selection.Y},
          std::pair{v.Selection.Size, back.Selection.Size}, std::pair{v.Selection.Angle, back.Selection.Angle}})
        EXPECT_TRUE(SameBits(a, b));

    // The variable back still holds the selection of the first parse, so this also shows that
    // reading a text without one clears it.
    v.HasSelection = false;
    ASSERT_TRUE(ParseSavedView(WriteSavedView(v), back, error)) << error;
    EXPECT_FALSE(back.HasSelection);
    // 16 characters are the header with its line break, so "Spirelle view 10" would not pass for
    // version 1.
    EXPECT_EQ(WriteSavedView(v).substr(0, 16), "Spirelle view 1\n");
}

// A deep view: a centre of thousands of digits, offsets and the limit come
// back whole; a centre that is not a finite decimal, or longer than a view
// can use, is refused.
TEST(SavedView, ADeepViewComesBackWithEveryDigitOfItsCentre)
{
    TSavedView v = SampleView();
    v.Deep = true;
    // A long double holds about 19 decimal digits, so the centre of a deep view is kept as decimal
    // text and compared as text. The 1 after 3000 threes shows up any cut at the end.
    v.CentreRe = "-0.7" + std::string(3000, '3') + "1";
    v.CentreIm = "1.25e-3";
    // Far below the smallest double but well inside the long double range, so a step through
    // double anywhere on the way would turn the offsets into 0.
    const long double s = 1e-3000L;
    // In a deep view the corners are offsets from the centre. These are symmetric about 0: the
    // midpoint of the bottom right (s, -s) and the top left (-s, s) is the centre itself.
    v.View = TView{MakeComplex(-s, -s), MakeComplex(s, -s), MakeComplex(-s, s)};
    // Replaces the limit computed for the sample's corners, and has to come back as given.
    v.MaxIter = 250000;
    const std::string text = WriteSavedView(v);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Spirelle view 3");
    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
    ExpectSameView(v, back);
    EXPECT_TRUE(back.Deep);
    EXPECT_EQ(back.CentreRe, v.CentreRe);
    EXPECT_EQ(back.CentreIm, v.CentreIm);
    // A deep text can go without a selection and needs no other version for it; the same view is
    // written again below with one.
    EXPECT_FALSE(back.HasSelection);
    v.HasSelection = true;
    v.Selection = TSelection{10.5L, 20.25L, 3.0L, 0.5L};
    ASSERT_TRUE(ParseSavedView(WriteSavedView(v), back, error)) << error;
    EXPECT_TRUE(back.HasSelection);
    EXPECT_EQ(back.Selection.Angle, 0.5L);

    // Written while the view has a selection, so that both the centre and the selection line are
    // there for the cases to damage.
    const std::string good = WriteSavedView(v);
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The cases borrow pointers into this string, so it has to outlive them and stay unchanged.
    const std::string bad = "'centre' の値は 6000 文字までの -1e6 から 1e6 までの十進数のはずです";
    // Several values lie just past a bound: "0." and 6000 ones make 6002 characters, -1000000.5 is
    // half a unit beyond -1e6, and 2e4933 is above the largest long double, about 1.19e4932. The
    // upper limit 2147483646 is one less than the largest 32-bit integer.
    const Case cases[] = {
        {"not a number", WithLine(good, "centre", "centre abc 0"), bad.c_str()},
        {"hexadecimal", WithLine(good, "centre", "centre 0x1p3 0"), bad.c_str()},
        {"infinite", WithLine(good, "centre", "centre 0 inf"), bad.c_str()},
        {"too many digits", WithLine(good, "centre", "centre 0." + std::string(6000, '1') + " 0"), bad.c_str()},
        {"beyond a million", WithLine(good, "centre", "centre 0 -1000000.5"), bad.c_str()},
        {"beyond the long double range", WithLine(good, "centre", "centre 2e4933 0"), bad.c_str()},
        {"one value", WithLine(good, "centre", "centre 0"), "'centre' の値は 2 個のはずですが 1 個あります"},
        {"limit 0", WithLine(good, "max-iter", "max-iter 0"),
         "'max-iter' の値 0 は 1 から 2147483646 の範囲にありません"},
        {"selection of three", WithLine(good, "selection", "selection 1p+0 1p+0 1p+0"),
         "'selection' の値は none か 4 個のはずです"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(ParseSavedView(k.text, back, error));
        // The whole message is compared, because it has to name the line, the value and the
        // accepted range.
        EXPECT_EQ(error, k.message);
    }
}

// How counts become colours travels as version 4, 80-bit views and deep ones
// alike; views coloured as they always were keep their old versions, and
// damaged coloring lines are refused.
TEST(SavedView, TheColoringComesBackInVersionFour)
{
    TSavedView eighty = SampleView();
    TSavedView deep = SampleView();
    deep.Deep = true;
    deep.CentreRe = "-0.75";
    deep.CentreIm = "0.1";
    deep.View = TView{MakeComplex(-1e-60L, -1e-60L), MakeComplex(1e-60L, -1e-60L), MakeComplex(-1e-60L, 1e-60L)};
    // Each of these differs from the default coloring in at least one field; the Standard one does
    // so by Smooth alone, which is enough for version 4. The last is the one with an offset and a
    // phase.
    for (const TColoring& c :
         {TColoring{TLevelMode::Fit, true, 0.0, 0.98, 0.125}, TColoring{TLevelMode::Cycle, false, 0.0, 0.98, 0.1},
          TColoring{TLevelMode::Standard, true, 0.0, 0.98, 0.125}, TColoring{TLevelMode::Fit, false, 0.25, 0.75, 0.125},
          TColoring{TLevelMode::Cycle, true, 0.0, 0.98, 0.0327868852459016, 32054.25, 0.375, {}}}) {
        // Pointers, so the same two views are changed from round to round and each write must
        // depend on the fields as they stand now.
        for (TSavedView* v : {&eighty, &deep}) {
            // The tens give the mode and the last digit tells a deep view (1) from an 80-bit one
            // (0).
            SCOPED_TRACE(int(c.Mode) * 10 + (v->Deep ? 1 : 0));
            v->Coloring = c;
            // Tied to Smooth so that version 4 is written both with and without a selection.
            v->HasSelection = c.Smooth;
            v->Selection = TSelection{10.5L, 20.25L, 3.0L, 0.5L};
            const std::string text = WriteSavedView(*v);
            EXPECT_EQ(text.substr(0, text.find('\n')), "Spirelle view 4");
            TSavedView back;
            std::string error;
            ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
            ExpectSameView(*v, back);
            EXPECT_EQ(back.Deep, v->Deep);
            EXPECT_EQ(back.HasSelection, v->HasSelection);
            EXPECT_EQ(back.Coloring.Mode, c.Mode);
            EXPECT_EQ(back.Coloring.Smooth, c.Smooth);
            // The level line carries just the numbers of its own mode, so the bounds are compared
            // for Fit and the period, offset and phase for Cycle. Values of another mode are not
            // in the text and cannot be expected back.
            if (c.Mode == TLevelMode::Fit) {
                EXPECT_EQ(back.Coloring.FitLow, c.FitLow);
                EXPECT_EQ(back.Coloring.FitHigh, c.FitHigh);
            }
            if (c.Mode == TLevelMode::Cycle) {
                EXPECT_EQ(back.Coloring.Period, c.Period);
                EXPECT_EQ(back.Coloring.Offset, c.Offset);
                EXPECT_EQ(back.Coloring.Phase, c.Phase);
                // A cycle without either keeps the line it always had.
                EXPECT_EQ(text.find("level cycle 0.1 "), std::string::npos);
            }
            EXPECT_EQ(back.CentreRe, v->CentreRe);
        }
    }
    // The old colours write the old versions.
    eighty.Coloring = TColoring{};
    eighty.HasSelection = true;
    EXPECT_EQ(WriteSavedView(eighty).substr(0, 16), "Spirelle view 2\n");
    deep.Coloring = TColoring{};
    // The last round left this view with a selection, so version 3 is also what a deep view with a
    // selection gets.
    EXPECT_EQ(WriteSavedView(deep).substr(0, 16), "Spirelle view 3\n");

    eighty.Coloring = TColoring{TLevelMode::Cycle, true, 0.0, 0.98, 0.5};
    const std::string good = WriteSavedView(eighty);
    // Offset and phase are 0 and there is one sample, no shading and no rounds, so none of these
    // is written and max-iter follows smooth directly.
    EXPECT_NE(good.find("level cycle 0.5\nsmooth 1\nmax-iter "), std::string::npos) << good;
    // One message covers every damaged level line, as it spells out all three forms.
    const char* badLevel =
        "'level' の値は standard、fit <下> <上>（0 ≦ 下 < 上 ≦ 1）か cycle <周期>（0 より大きく 1e6 "
        "まで）[<足す数>（0 から 1e10）<位相>（0 ≦ 位相 < 1）] のはずです";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The offset and phase come as a pair, so "cycle 0.5 100" is refused. The phase stops short of
    // 1, since a whole turn is the same as 0. Lines are read in a fixed order, so for a removed
    // one the message names it and the line found in its place.
    const Case cases[] = {
        {"unknown level", WithLine(good, "level", "level rainbow"), badLevel},
        {"fit upside down", WithLine(good, "level", "level fit 0.9 0.1"), badLevel},
        {"fit past 1", WithLine(good, "level", "level fit 0 1.5"), badLevel},
        {"fit one value", WithLine(good, "level", "level fit 0.5"), badLevel},
        {"cycle 0", WithLine(good, "level", "level cycle 0"), badLevel},
        {"cycle nan", WithLine(good, "level", "level cycle nan"), badLevel},
        {"standard with a value", WithLine(good, "level", "level standard 1"), badLevel},
        {"cycle with an offset alone", WithLine(good, "level", "level cycle 0.5 100"), badLevel},
        {"cycle phase of a whole turn", WithLine(good, "level", "level cycle 0.5 100 1"), badLevel},
        {"cycle offset below 0", WithLine(good, "level", "level cycle 0.5 -1 0"), badLevel},
        {"no level", WithLine(good, "level", ""), "'level' の行がありません（'smooth' があります）"},
        {"smooth 2", WithLine(good, "smooth", "smooth 2"), "'smooth' の値 2 は 0 から 1 の範囲にありません"},
        {"no smooth", WithLine(good, "smooth", ""), "'smooth' の行がありません（'max-iter' があります）"},
        {"no selection line", WithLine(good, "selection", ""), "'selection' の行がありません（'red' があります）"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TSavedView back;
        std::string error;
        EXPECT_FALSE(ParseSavedView(k.text, back, error));
        EXPECT_EQ(error, k.message);
    }
}

// Views as deep as the numbers go, written and read back bit for bit: the
// check that the corners span an area does not depend on their scale.
TEST(SavedView, ViewsOfAnyDepthComeBack)
{
    // From moderately deep down to the subnormal numbers: 2^-16381 is still normal, while 2^-16440
    // is just 2^5 times the smallest value there is. Multiplying two edges of length 2^-16381
    // directly would give about 2^-32762, which is 0 in a long double.
    for (const int e : {-60, -2475, -8000, -16381, -16440}) {
        SCOPED_TRACE(e);
        TSavedView v = SampleView();
        const long double s = std::scalbn(1.0L, e);
        // The edges are 3s and 2s long and at right angles. Small multiples of a power of two are
        // exact even at 2^-16440, so the bits can be compared.
        v.View = TView{MakeComplex(-s, s), MakeComplex(2 * s, s), MakeComplex(-s, 3 * s)};
        TSavedView back;
        std::string error;
        ASSERT_TRUE(ParseSavedView(WriteSavedView(v), back, error)) << error;
        ExpectSameView(v, back);
        // On one line, at the same depth: still refused.
        v.View.TopLeft = MakeComplex(-4 * s, s);
        // All three corners now have the imaginary part s, so they span no area however the edges
        // are scaled.
        EXPECT_FALSE(ParseSavedView(WriteSavedView(v), back, error));
    }
}

TEST(SavedView, DamagedTextIsRefusedWithItsReason)
{
    // A version 1 text; cases about the selection have to change its header as well.
    const std::string good = WriteSavedView(SampleView());
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The corners too far apart are each finite, close to 2^16384, but their difference overflows,
    // and this shares its message with corners on a line. 1p+20 is 1048576, so that view is
    // 2097152 wide. 16777216 is one more than 0xFFFFFF. Two spaces enclose an empty field, so
    // "threads  4" counts as two values. When the text ends early there is no next line for the
    // message to name.
    const Case cases[] = {
        {"empty", "",
         "ビューの形式が違います（先頭は 'Spirelle view 1'、'Spirelle view 2'、'Spirelle view 3' か 'Spirelle view 4' "
         "のはずです）"},
        {"other header", "Spirelle view 5\n" + good.substr(good.find('\n') + 1),
         "ビューの形式が違います（先頭は 'Spirelle view 1'、'Spirelle view 2'、'Spirelle view 3' か 'Spirelle view 4' "
         "のはずです）"},
        {"version 2 without its selection", "Spirelle view 2\n" + good.substr(good.find('\n') + 1),
         "'selection' の行がありません（'red' があります）"},
        {"selection of size 0", Version2(good, "selection 1p+0 1p+0 0p+0 0p+0"),
         "'selection' の大きさは 0 より大きいはずです"},
        {"selection angle nan", Version2(good, "selection 1p+0 1p+0 1p+0 nan"),
         "'selection' の値 'nan' は有限の数ではありません"},
        {"unknown kind", WithLine(good, "kind", "kind TfrmNewton"), "知らない種類 'TfrmNewton' です"},
        {"size missing", WithLine(good, "size", ""), "'size' の行がありません（'threads' があります）"},
        {"size 0", WithLine(good, "size", "size 0 300"), "'size' の値 0 は 1 から 4096 の範囲にありません"},
        {"size too large", WithLine(good, "size", "size 300 5000"),
         "'size' の値 5000 は 1 から 4096 の範囲にありません"},
        {"size with a third field", WithLine(good, "size", "size 300 300 300"),
         "'size' の値は 2 個のはずですが 3 個あります"},
        {"size not a number", WithLine(good, "size", "size 3OO 300"), "'size' の値 '3OO' は整数ではありません"},
        {"threads 0", WithLine(good, "threads", "threads 0"), "'threads' の値 0 は 1 から 64 の範囲にありません"},
        {"threads 1000", WithLine(good, "threads", "threads 1000"),
         "'threads' の値 1000 は 1 から 64 の範囲にありません"},
        {"corner nan", WithLine(good, "bottom-left", "bottom-left nan 0p+0"),
         "'bottom-left' の値 'nan' は有限の数ではありません"},
        {"corner inf", WithLine(good, "top-left", "top-left 0p+0 -inf"),
         "'top-left' の値 '-inf' は有限の数ではありません"},
        {"corner as a fraction", WithLine(good, "bottom-right", "bottom-right 1/2 1"),
         "'bottom-right' の値 '1/2' は有限の数ではありません"},
        {"corner one field", WithLine(good, "julia", "julia 0p+0"), "'julia' の値は 2 個のはずですが 1 個あります"},
        {"corners on a line",
         WithLine(
             WithLine(WithLine(good, "bottom-left", "bottom-left 0p+0 0p+0"), "bottom-right", "bottom-right 1p+0 1p+0"),
             "top-left", "top-left 2p+0 2p+0"),
         "ビューの三つの角が一直線上にあるか、大きすぎます"},
        {"corners too far apart",
         WithLine(WithLine(good, "bottom-left", "bottom-left -f.fffffffffffffffp+16380 0p+0"), "bottom-right",
                  "bottom-right f.fffffffffffffffp+16380 0p+0"),
         "ビューの三つの角が一直線上にあるか、大きすぎます"},
        // The ranges the dialogs and the renderer take.
        {"wider than 1e6",
         WithLine(WithLine(WithLine(good, "bottom-left", "bottom-left -1p+20 0p+0"), "bottom-right",
                           "bottom-right 1p+20 0p+0"),
                  "top-left", "top-left -1p+20 1p+0"),
         "ビューの幅は 1e6 までのはずです"},
        {"centre beyond 1e6",
         WithLine(WithLine(WithLine(good, "bottom-left", "bottom-left 8p+18 0p+0"), "bottom-right",
                           "bottom-right 8.001p+18 0p+0"),
                  "top-left", "top-left 8p+18 1p+0"),
         "ビューの中心の実部と虚部は -1e6 から 1e6 までのはずです"},
        {"constant beyond 1e6", WithLine(good, "julia", "julia 0p+0 -8p+18"),
         "'julia' の値は -1e6 から 1e6 までのはずです"},
        {"shape 7", WithLine(good, "red", "red 255 7 0 0 100 11"), "'red' の値 7 は 1 から 6 の範囲にありません"},
        {"mask too wide", WithLine(good, "green", "green 16777216 3 0 0 100 9"),
         "'green' の値 16777216 は 0 から 16777215 の範囲にありません"},
        {"reverse 2", WithLine(good, "blue", "blue 255 3 2 0 100 9"), "'blue' の値 2 は 0 から 1 の範囲にありません"},
        {"freq beyond 32 bits", WithLine(good, "blue", "blue 255 3 0 0 100 2147483648"),
         "'blue' の値 2147483648 は -2147483648 から 2147483647 の範囲にありません"},
        {"channel missing a field", WithLine(good, "red", "red 255 3 0 0 100"),
         "'red' の値は 6 個のはずですが 5 個あります"},
        {"max-iter text", WithLine(good, "max-iter", "max-iter many"), "'max-iter' の値 'many' は整数ではありません"},
        {"no final newline", good.substr(0, good.size() - 1), "'max-iter' の行が改行で終わっていません"},
        {"cut short", good.substr(0, good.find("green")), "'green' の行がありません"},
        {"extra line", good + "extra 1\n", "ビューの終わりに余分な行があります"},
        {"double space", WithLine(good, "threads", "threads  4"), "'threads' の値は 1 個のはずですが 2 個あります"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TSavedView v = SampleView();
        // The texts say 300 or something damaged, so 17 survives only if nothing is stored before
        // the whole text has been accepted. The size comes near the top, and faults as late as
        // max-iter or an extra line are among the cases.
        v.Width = 17;
        std::string error;
        EXPECT_FALSE(ParseSavedView(k.text, v, error));
        EXPECT_EQ(error, k.message);
        EXPECT_EQ(v.Width, 17);  // untouched
    }
}

// A zoom's deep frame carries the precision its centre and orbit keep: the
// line comes back, makes a version 4 text even with the old colours, and
// is refused out of range.
TEST(SavedView, AZoomFramesCentreBitsComeBack)
{
    TSavedView deep = SampleView();
    deep.Deep = true;
    deep.CentreRe = "-0.75";
    deep.CentreIm = "0.1";
    deep.View = TView{MakeComplex(-1e-20L, -1e-20L), MakeComplex(1e-20L, -1e-20L), MakeComplex(-1e-20L, 1e-20L)};
    // With everything else left at its default, this field alone has to bring about version 4.
    deep.CentreBits = 300;
    const std::string text = WriteSavedView(deep);
    EXPECT_EQ(text.substr(0, 16), "Spirelle view 4\n");
    EXPECT_NE(text.find("centre -0.75 0.1\ncentre-bits 300\nbottom-left"), std::string::npos) << text;
    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
    EXPECT_EQ(back.CentreBits, 300);
    // Writing the result again must give the same text, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(WriteSavedView(back), text);
    // The variable back still holds 300, so reading 0 shows that a parse does not keep the old
    // precision.
    deep.CentreBits = 0;
    ASSERT_TRUE(ParseSavedView(WriteSavedView(deep), back, error)) << error;
    EXPECT_EQ(back.CentreBits, 0);
    // Two numbers outside the range, one thing that is not a number and one value too many; 0 is
    // not written as a number, being below the range itself.
    for (const char* bad : {"centre-bits 63", "centre-bits 20001", "centre-bits x", "centre-bits 100 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSavedView(WithLine(text, "centre-bits", bad), back, error));
        // Here it matters that there is a message; its wording is left free.
        EXPECT_FALSE(error.empty());
    }
}

// A deep view computed in rounds carries their limits before "max-iter"
// (a version 4 text even with the old colours); damaged rounds are refused,
// and a deep text without them still reads as one computed at its limit.
TEST(SavedView, TheRoundsOfADeepViewComeBack)
{
    TSavedView deep = SampleView();
    deep.Deep = true;
    deep.CentreRe = "-0.75";
    deep.CentreIm = "0.1";
    deep.View = TView{MakeComplex(-1e-20L, -1e-20L), MakeComplex(1e-20L, -1e-20L), MakeComplex(-1e-20L, 1e-20L)};
    // Each limit is twice the one before, and the last has to equal MaxIter, which is why both are
    // set together.
    deep.Rounds = {65535, 131070, 262140};
    deep.MaxIter = 262140;
    const std::string text = WriteSavedView(deep);
    EXPECT_EQ(text.substr(0, 16), "Spirelle view 4\n");
    // The position is checked too, since the reader takes the lines in order.
    EXPECT_NE(text.find("smooth 0\nrounds 65535 131070 262140\nmax-iter 262140\n"), std::string::npos) << text;
    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
    EXPECT_EQ(back.Rounds, deep.Rounds);
    EXPECT_EQ(WriteSavedView(back), text);

    // No message is listed: what describes the case for the failure trace.
    struct Case {
        const char* line;
        const char* what;
    };
    // Max-iter stays 262140 in the text, so the rounds must rise to exactly that. The last case
    // does rise and does end there, leaving its 33 entries as the only reason to refuse it.
    // 2147483647 is one above the deep limit of 2147483646.
    const Case bad[] = {
        {"rounds 262140", "one round is no rounds"},
        {"rounds 65535 65535 262140", "not rising"},
        {"rounds 131070 65535 262140", "falling"},
        {"rounds 0 262140", "below 1"},
        {"rounds 65535 2147483647", "past the deep limit"},
        {"rounds 65535 x", "not a number"},
        {"rounds 65535 131070", "the last is not max-iter"},
        {"rounds 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 262140",
         "33 rounds"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseSavedView(WithLine(text, "rounds", c.line), back, error));
        EXPECT_FALSE(error.empty());
    }

    // Without rounds no line is written. The variable back still holds three of them from the good
    // text, so the empty list below shows that they are cleared.
    deep.Rounds.clear();
    const std::string old = WriteSavedView(deep);
    EXPECT_EQ(old.find("rounds"), std::string::npos) << old;
    ASSERT_TRUE(ParseSavedView(old, back, error)) << error;
    EXPECT_TRUE(back.Rounds.empty());
    EXPECT_EQ(back.MaxIter, 262140);
}

// Several samples a pixel make a version 4 text with a "samples" line after
// "smooth"; one sample writes none, and a text without it reads as one.
TEST(SavedView, TheSamplesComeBack)
{
    TSavedView view = SampleView();
    view.Samples = 3;
    const std::string text = WriteSavedView(view);
    EXPECT_EQ(text.substr(0, 16), "Spirelle view 4\n");
    // One changed field adds one line: no shading and no rounds appear beside it.
    EXPECT_NE(text.find("smooth 0\nsamples 3\nmax-iter"), std::string::npos) << text;
    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
    EXPECT_EQ(back.Samples, 3);
    EXPECT_EQ(WriteSavedView(back), text);
    // Too few, too many, not a number, and two values where one belongs.
    for (const char* bad : {"samples 0", "samples 9", "samples x", "samples 2 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSavedView(WithLine(text, "samples", bad), back, error));
        EXPECT_FALSE(error.empty());
    }
    // A written 1 is accepted although the writer leaves that line out, so both spellings read the
    // same.
    ASSERT_TRUE(ParseSavedView(WithLine(text, "samples", "samples 1"), back, error)) << error;
    EXPECT_EQ(back.Samples, 1);
    view.Samples = 1;
    EXPECT_EQ(WriteSavedView(view).find("samples"), std::string::npos);
    ASSERT_TRUE(ParseSavedView(WriteSavedView(view), back, error)) << error;
    EXPECT_EQ(back.Samples, 1);
}

// Shading travels in a version 4 text after "smooth"; damaged values are refused.
TEST(SavedView, TheShadingComesBack)
{
    TSavedView view = SampleView();
    // Smooth stays off, so shading is carried without it. The seven values are written in the
    // order given here, the two flags as 1 or 0.
    view.Coloring.Shading = TShading{true, 135.0, 30.0, 0.7, true, 0.25, 3.5};
    const std::string text = WriteSavedView(view);
    EXPECT_EQ(text.substr(0, 16), "Spirelle view 4\n");
    EXPECT_NE(text.find("smooth 0\nshading 1 135 30 0.7 1 0.25 3.5\nmax-iter"), std::string::npos) << text;
    TSavedView back;
    std::string error;
    ASSERT_TRUE(ParseSavedView(text, back, error)) << error;
    EXPECT_EQ(back.Coloring.Shading, view.Coloring.Shading);
    EXPECT_EQ(WriteSavedView(back), text);
    // Each line but the last damages a single value of the good one: a flag of 2, then 400, 91,
    // 1.5, a last value of 0, and an x. The last line stops after two values.
    for (const char* bad : {"shading 2 135 30 0.7 1 0.25 3.5", "shading 1 400 30 0.7 1 0.25 3.5",
                            "shading 1 135 91 0.7 1 0.25 3.5", "shading 1 135 30 1.5 1 0.25 3.5",
                            "shading 1 135 30 0.7 1 0.25 0", "shading 1 135 30 0.7 1 x 3.5", "shading 1 135"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSavedView(WithLine(text, "shading", bad), back, error));
        EXPECT_FALSE(error.empty());
    }
    // Default shading writes no line, which is what lets views without it keep their older
    // versions.
    view.Coloring.Shading = TShading{};
    EXPECT_EQ(WriteSavedView(view).find("shading"), std::string::npos);
}
