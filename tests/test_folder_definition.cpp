// A frames folder's definition: written and read back whole, every field
// that decides a frame telling two definitions apart by its line, and a
// damaged file refused with its reason.
#include <gtest/gtest.h>

#include "image/FolderDefinition.h"

namespace {
// Checks that a folder definition survives writing and parsing, that two definitions are told
// apart by the first line in which their texts differ, and that damaged text is refused with an
// exact message. The tests start from the zoom built here, change what they need and turn it into
// text with WriteFolderDefinition; the refusal cases are largely cuts or edits of that text made
// with WithLine. The corners in View lie around zero, the place itself being the decimal centre.
// Their sides, 1e-24 by 5.625e-25, match 640 by 360 square pixels.
TFolderDefinition SampleZoom()
{
    TFolderDefinition d;
    d.Command = TFolderCommand::Zoom;
    d.Frames = 600;
    d.Fps = 30;
    d.FromWidth = 3.5L;
    d.DeepMaxIter = 0;
    TSavedView& v = d.View;
    v.Kind = TViewKind::Manderu;
    v.Width = 640;
    v.Height = 360;
    v.Threads = 4;
    v.Deep = true;
    v.CentreRe = "-0.7756837680090537974694835";
    v.CentreIm = "0.1364673682946901247332744";
    v.View =
        TView{MakeComplex(-5e-25L, -2.8125e-25L), MakeComplex(5e-25L, -2.8125e-25L), MakeComplex(-5e-25L, 2.8125e-25L)};
    v.MaxIter = 65535;
    v.AutoLimit = true;
    v.Coloring.Mode = TLevelMode::Cycle;
    return d;
}

// Replaces the first line starting with `key ` by `line` (or removes it).
std::string WithLine(std::string text, const std::string& key, const std::string& line)
{
    // The newline in front ties the key to the start of a line, so "frames" does not match inside
    // the header 'Spirelle frames 1'. The key has to be in the text: npos + 1 wraps to 0, and the
    // header would be the line replaced.
    const size_t at = text.find("\n" + key + " ") + 1;
    const size_t eol = text.find('\n', at);
    // The count takes in the line's own newline, so a removal leaves no blank line behind. The new
    // text may hold a newline itself, which is how cases below slip an extra line in after
    // "auto-limit 2".
    text.replace(at, eol - at + 1, line.empty() ? std::string() : line + "\n");
    return text;
}
}  // namespace

// Comparing the second writing with the first text catches a written field that parsing lost, even
// where no expectation names it.
TEST(FolderDefinition, ADefinitionComesBackAsTheSameText)
{
    for (const bool zoom : {true, false}) {
        SCOPED_TRACE(zoom);
        TFolderDefinition d = SampleZoom();
        if (!zoom) {
            // The sequence pass covers what the zoom leaves out: a zero first width, a limit that
            // is not automatic and a selection.
            d.Command = TFolderCommand::Sequence;
            d.Fps = 10;
            d.FromWidth = 0.0L;
            d.View.AutoLimit = false;
            d.View.HasSelection = true;
            d.View.Selection = TSelection{320.0L, 180.0L, 40.0L, 0.25L};
        }
        const std::string text = WriteFolderDefinition(d);
        TFolderDefinition back;
        std::string error;
        ASSERT_TRUE(ParseFolderDefinition(text, back, error)) << error;
        EXPECT_EQ(back.Command, d.Command);
        EXPECT_EQ(back.Frames, d.Frames);
        EXPECT_EQ(back.Fps, d.Fps);
        EXPECT_EQ(back.FromWidth, d.FromWidth);
        EXPECT_EQ(back.View.AutoLimit, d.View.AutoLimit);
        EXPECT_EQ(back.View.CentreRe, d.View.CentreRe);
        EXPECT_EQ(WriteFolderDefinition(back), text);
    }
    // An older folder's deep frames each take the rule's limit: it stays so.
    TFolderDefinition older = SampleZoom();
    // Two flags share the auto-limit line: AutoLimit off writes 0, AutoLimit on writes 2, or 1
    // when LimitFromTarget is off. Here that gives 1, and parsing has to split it into true and
    // false again.
    older.LimitFromTarget = false;
    const std::string text = WriteFolderDefinition(older);
    EXPECT_NE(text.find("\nauto-limit 1\n"), std::string::npos) << text;
    TFolderDefinition back;
    std::string error;
    ASSERT_TRUE(ParseFolderDefinition(text, back, error)) << error;
    EXPECT_TRUE(back.View.AutoLimit);
    EXPECT_FALSE(back.LimitFromTarget);
    EXPECT_EQ(WriteFolderDefinition(back), text);
    // Neither the pace nor the colours' choice adds a line unless used, so
    // that a folder begun before them keeps its text; each comes back.
    EXPECT_EQ(text.find("\nease "), std::string::npos);
    EXPECT_EQ(text.find("\nhold "), std::string::npos);
    EXPECT_EQ(text.find("\ncolours "), std::string::npos);
    EXPECT_EQ(back.Ease, TZoomEase::None);
    EXPECT_EQ(back.HoldFrames, 0);
    EXPECT_FALSE(back.ColoursFromTarget);
    // None is left out of the loop because it writes no ease line, as checked just above.
    for (const TZoomEase ease : {TZoomEase::In, TZoomEase::Out, TZoomEase::Both}) {
        TFolderDefinition paced = SampleZoom();
        paced.Ease = ease;
        paced.HoldFrames = 60;
        paced.ColoursFromTarget = true;
        const std::string pacedText = WriteFolderDefinition(paced);
        // The searched texts run across line ends, so they also fix the order: auto-limit, ease,
        // hold, colours, then the view.
        EXPECT_NE(pacedText.find("\nauto-limit 2\nease "), std::string::npos) << pacedText;
        EXPECT_NE(pacedText.find("\nhold 60\ncolours target\nview\n"), std::string::npos) << pacedText;
        TFolderDefinition pacedBack;
        ASSERT_TRUE(ParseFolderDefinition(pacedText, pacedBack, error)) << error;
        EXPECT_EQ(pacedBack.Ease, ease);
        EXPECT_EQ(pacedBack.HoldFrames, 60);
        EXPECT_TRUE(pacedBack.ColoursFromTarget);
        EXPECT_EQ(WriteFolderDefinition(pacedBack), pacedText);
    }
}

// Each thing that decides a frame is a line of its own: the first that
// differs is the one named.
TEST(FolderDefinition, TheFirstDifferenceIsTheLineThatDiffers)
{
    const TFolderDefinition base = SampleZoom();
    const std::string a = WriteFolderDefinition(base);
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(TFolderDefinition&);
        // Widths appear as hexadecimal floats without the 0x: 3.5 is 14 / 4, hence ep-2, and 2.0
        // is 8 / 4, hence 8p-2.
        const char* folderLine;
        const char* mineLine;
    };
    const Case cases[] = {
        {"frames", [](TFolderDefinition& d) { d.Frames = 16; }, "frames 600", "frames 16"},
        {"rate", [](TFolderDefinition& d) { d.Fps = 12; }, "fps 30", "fps 12"},
        {"first width", [](TFolderDefinition& d) { d.FromWidth = 2.0L; }, "from-width ep-2", "from-width 8p-2"},
        {"deep limit", [](TFolderDefinition& d) { d.DeepMaxIter = 100000; }, "max-iter 0", "max-iter 100000"},
        {"limit rule", [](TFolderDefinition& d) { d.View.AutoLimit = false; }, "auto-limit 2", "auto-limit 0"},
        {"older limit rule", [](TFolderDefinition& d) { d.LimitFromTarget = false; }, "auto-limit 2", "auto-limit 1"},
        {"size", [](TFolderDefinition& d) { d.View.Width = 320; }, "size 640 360", "size 320 360"},
        {"target", [](TFolderDefinition& d) { d.View.CentreRe = "-0.75"; },
         "centre -0.7756837680090537974694835 0.1364673682946901247332744", "centre -0.75 0.1364673682946901247332744"},
        {"colouring", [](TFolderDefinition& d) { d.View.Coloring.Period = 0.5; }, "level cycle 0.125",
         "level cycle 0.5"},
        {"kind", [](TFolderDefinition& d) { d.Command = TFolderCommand::Sequence; }, "command zoom",
         "command sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the base keeps the case to its one change, so the line found cannot stem
        // from an earlier case.
        TFolderDefinition other = base;
        c.change(other);
        std::string folderLine, mineLine;
        ASSERT_TRUE(FirstDifference(a, WriteFolderDefinition(other), folderLine, mineLine));
        EXPECT_EQ(folderLine, c.folderLine);
        EXPECT_EQ(mineLine, c.mineLine);
    }
    std::string x, y;
    EXPECT_FALSE(FirstDifference(a, a, x, y));
    // A text cut short differs in its first missing line.
    ASSERT_TRUE(FirstDifference(a.substr(0, a.find("view\n")), a, x, y));
    // The shorter text has run out at this point, so its side comes back empty while the other
    // side gives the line it lacks.
    EXPECT_EQ(x, "");
    EXPECT_EQ(y, "view");
}

TEST(FolderDefinition, DamagedTextIsRefusedWithItsReason)
{
    const std::string good = WriteFolderDefinition(SampleZoom());
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // A range can depend on another line: hold ends at 598, two less than the sample's 600 frames.
    // The missing max-iter is noticed at auto-limit, since the parser expects it there and names
    // the line it met instead. An error inside the view is reported in the view's own words behind
    // a prefix.
    const Case cases[] = {
        {"empty", "", "コマのフォルダーの定義ではありません（先頭は 'Spirelle frames 1' のはずです）"},
        {"a view text", good.substr(good.find("view\n") + 5),
         "コマのフォルダーの定義ではありません（先頭は 'Spirelle frames 1' のはずです）"},
        {"unknown command", WithLine(good, "command", "command image"), "知らないコマンド 'image' です"},
        {"one frame", WithLine(good, "frames", "frames 1"), "'frames' の値 1 は 2 から 99999 の範囲にありません"},
        {"rate 0", WithLine(good, "fps", "fps 0"), "'fps' の値 0 は 1 から 120 の範囲にありません"},
        {"width nan", WithLine(good, "from-width", "from-width nan"),
         "'from-width' の値 'nan' は 0 以上の値ではありません"},
        {"limit missing", WithLine(good, "max-iter", ""), "'max-iter' の行がありません（'auto-limit' があります）"},
        {"auto 3", WithLine(good, "auto-limit", "auto-limit 3"), "'auto-limit' の値 3 は 0 から 2 の範囲にありません"},
        {"no view", good.substr(0, good.find("view\n")), "'view' の行がありません"},
        {"ease sideways", WithLine(good, "auto-limit", "auto-limit 2\nease sideways"),
         "'ease' の値 'sideways' は in, out, both のどれでもありません"},
        {"hold every frame", WithLine(good, "auto-limit", "auto-limit 2\nhold 600"),
         "'hold' の値 600 は 1 から 598 の範囲にありません"},
        {"colours of the source", WithLine(good, "auto-limit", "auto-limit 2\ncolours source"),
         "'colours' の値は target のはずです"},
        {"damaged view", WithLine(good, "size", "size 0 360"),
         "定義のビューが壊れています: 'size' の値 0 は 1 から 4096 の範囲にありません"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TFolderDefinition d;
        // A marker that differs from the 600 in the sample's text. Cases such as the damaged view
        // fail long after the frames line was read, so a parser that filled d as it went would
        // show here.
        d.Frames = 7;
        std::string error;
        EXPECT_FALSE(ParseFolderDefinition(k.text, d, error));
        EXPECT_EQ(error, k.message);
        EXPECT_EQ(d.Frames, 7);  // untouched
    }
}
