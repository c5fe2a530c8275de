/*
 * Writes a frame folder's definition as text, reads it back and finds where two such texts differ.
 * The writer and the parser go through the same lines in the same order, so a new line has to be
 * added to both, at the same place. Lines for optional settings appear only when they differ from
 * the default. The parser fills a local definition and hands it over once the header lines and the
 * view text after them have been accepted.
 */
#include "image/FolderDefinition.h"

#include <algorithm>

#include "core/Translate.h"
#include "core/LineReader.h"

namespace {
constexpr const char* kHeader = "Spirelle frames 1";
constexpr int64_t kMaxFrames = 99999;
constexpr int64_t kMaxFps = 120;
constexpr size_t kShownLine = 100;

// Returns the line at `pos` without its newline and moves `pos` to the next one. At the end of the
// text it returns an empty view and leaves `pos` alone, which lets the longer of two texts be read
// on against empty lines.
std::string_view LineAt(std::string_view text, size_t& pos)
{
    if (pos >= text.size()) return {};
    const size_t eol = text.find('\n', pos);
    const std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    return line;
}

std::string Shown(std::string_view line)
{
    if (line.size() <= kShownLine) return std::string(line);
    return std::string(line.substr(0, kShownLine)) + "…";
}
}  // namespace

std::string WriteFolderDefinition(const TFolderDefinition& d)
{
    std::string out = std::string(kHeader) + '\n';
    out += std::string("command ") + (d.Command == TFolderCommand::Zoom ? "zoom" : "sequence") + '\n';
    out += "frames " + std::to_string(d.Frames) + '\n';
    out += "fps " + std::to_string(d.Fps) + '\n';
    out += "from-width " + ExactText(d.FromWidth) + '\n';
    out += "max-iter " + std::to_string(d.DeepMaxIter) + '\n';
    // Two flags in one number: 0 when the view has a limit of its own, whatever LimitFromTarget
    // says, otherwise 2 or 1 by LimitFromTarget.
    out += std::string("auto-limit ") + (!d.View.AutoLimit ? "0" : d.LimitFromTarget ? "2" : "1") + '\n';
    static const char* const eases[] = {"none", "in", "out", "both"};
    // Left out at its default, as are the hold and colours lines below, so a definition without
    // these settings has the same text as one that never knew them. Folders are compared by text,
    // so writing a default here would make existing folders differ.
    if (d.Ease != TZoomEase::None) out += std::string("ease ") + eases[int(d.Ease)] + '\n';
    if (d.HoldFrames) out += "hold " + std::to_string(d.HoldFrames) + '\n';
    if (d.ColoursFromTarget) out += "colours target\n";
    out += "view\n";
    out += WriteSavedView(d.View);
    return out;
}

bool ParseFolderDefinition(std::string_view text, TFolderDefinition& definition, std::string& error)
{
    TLineReader r(text);
    TFolderDefinition d;
    std::vector<std::string_view> f;
    int64_t n = 0;
    bool autoLimit = false;
    const bool ok = [&] {
        // The whole first line has to match, version number included, before any other line is
        // looked at.
        if (text.substr(0, text.find('\n')) != kHeader)
            return r.Fail(
                Args(TrText("FolderDefinition", "コマのフォルダーの定義ではありません（先頭は %1 のはずです）"),
                     TLineReader::Quote(kHeader)));
        // Only steps the reader past the first line, whose content was checked just above.
        r.Line("Spirelle", 2, f);
        if (!r.Line("command", 1, f)) return false;
        if (f[0] == "zoom") d.Command = TFolderCommand::Zoom;
        else if (f[0] == "sequence") d.Command = TFolderCommand::Sequence;
        else return r.Fail(Args(TrText("FolderDefinition", "知らないコマンド %1 です"), TLineReader::Quote(f[0])));
        if (!r.Line("frames", 1, f) || !r.Int("frames", f[0], 2, kMaxFrames, n)) return false;
        d.Frames = int32_t(n);
        if (!r.Line("fps", 1, f) || !r.Int("fps", f[0], 1, kMaxFps, n)) return false;
        d.Fps = int32_t(n);
        if (!r.Line("from-width", 1, f)) return false;
        if (!ParseExact(f[0], d.FromWidth) || d.FromWidth < 0.0L)
            return r.Fail(Args(TrText("FolderDefinition", "'from-width' の値 %1 は 0 以上の値ではありません"),
                               TLineReader::Quote(f[0])));
        if (!r.Line("max-iter", 1, f) || !r.Int("max-iter", f[0], 0, kMaxDeepIter, n)) return false;
        d.DeepMaxIter = int32_t(n);
        if (!r.Line("auto-limit", 1, f) || !r.Int("auto-limit", f[0], 0, 2, n)) return false;
        // Kept aside until the end, because reading the view text fills d.View afterwards.
        autoLimit = n > 0;
        d.LimitFromTarget = n == 2;
        if (r.NextIs("ease")) {
            if (!r.Line("ease", 1, f)) return false;
            if (f[0] == "in") d.Ease = TZoomEase::In;
            else if (f[0] == "out") d.Ease = TZoomEase::Out;
            else if (f[0] == "both") d.Ease = TZoomEase::Both;
            else
                return r.Fail(Args(TrText("FolderDefinition", "'ease' の値 %1 は in, out, both のどれでもありません"),
                                   TLineReader::Quote(f[0])));
        }
        if (r.NextIs("hold")) {
            // The upper bound needs the frame count read above: 600 frames allow a hold of up to
            // 598, and 2 frames allow none.
            if (!r.Line("hold", 1, f) || !r.Int("hold", f[0], 1, d.Frames - 2, n)) return false;
            d.HoldFrames = int32_t(n);
        }
        if (r.NextIs("colours")) {
            if (!r.Line("colours", 1, f)) return false;
            if (f[0] != "target") return r.Fail(TrText("FolderDefinition", "'colours' の値は target のはずです"));
            d.ColoursFromTarget = true;
        }
        if (!r.Line("view", 0, f)) return false;
        return true;
    }();
    if (!ok) {
        error = r.Error();
        return false;
    }
    const size_t viewStart = text.find("\nview\n") + 6;
    std::string viewError;
    if (!ParseSavedView(text.substr(viewStart), d.View, viewError)) {
        error = TrText("FolderDefinition", "定義のビューが壊れています: ") + viewError;
        return false;
    }
    // The auto-limit line decides, over whatever the view text set.
    d.View.AutoLimit = autoLimit;
    definition = d;
    return true;
}

bool FirstDifference(std::string_view folder, std::string_view mine, std::string& folderLine, std::string& mineLine)
{
    size_t a = 0, b = 0;
    // Goes on until both texts are used up, so extra lines at the end of either one are compared
    // with empty lines.
    while (a < folder.size() || b < mine.size()) {
        const std::string_view x = LineAt(folder, a), y = LineAt(mine, b);
        if (x != y) {
            folderLine = Shown(x);
            mineLine = Shown(y);
            return true;
        }
    }
    return false;
}
