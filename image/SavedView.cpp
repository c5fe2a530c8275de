/*
 * Converts a view to text and back, one keyed line after another. WriteSavedView and
 * ParseSavedView go through the lines in the same fixed order, so a change to one needs its match
 * in the other. The header tells which lines to expect, and optional lines are recognised by
 * looking at the next key. Plane values are written in hexadecimal to survive the round trip
 * exactly, while a deep centre stays decimal text. The parser fills a view of its own and hands it
 * over after the last check, so a failure leaves the caller's view alone and sets the error text.
 */
#include "image/SavedView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/Translate.h"
#include "core/DecimalText.h"
#include "core/LineReader.h"
#include "deep/DeepView.h"

namespace {
// The parser compares the whole first line with these. 1 is a plain view, 2 adds a selection, 3 is
// a deep view, and 4 has the coloring lines and may be deep or not.
constexpr const char* kHeader = "Spirelle view 1";
constexpr const char* kHeader2 = "Spirelle view 2";
constexpr const char* kHeader3 = "Spirelle view 3";
constexpr const char* kHeader4 = "Spirelle view 4";

// Indexed by the number of the TViewKind, so the order must follow the enumeration. These words
// are stored in saved views; changing one makes views that hold it unreadable.
constexpr const char* kKindNames[] = {"TfrmManderu", "TfrmManderu2", "TfrmManderu3",
                                      "TfrmJulia",   "TfrmJulia2",   "TfrmJulia3"};

// An edge scaled by a power of two to a length near 1 (exact).
TComplex Normalised(TComplex d)
{
    const long double largest = std::max(std::fabs(d.Re), std::fabs(d.Im));
    // Zero has no exponent to scale by; it goes back as it is and makes the cross product in
    // SpanArea zero.
    if (largest == 0.0L) return d;
    // The larger part ends up between 1 and 2 in size: (12, 3) has exponent 3 and becomes (1.5,
    // 0.375).
    const int e = std::ilogb(largest);
    return MakeComplex(std::scalbn(d.Re, -e), std::scalbn(d.Im, -e));
}

// Whether two finite edges span a parallelogram of some area.
bool SpanArea(TComplex dx, TComplex dy)
{
    const TComplex a = Normalised(dx), b = Normalised(dy);
    // The cross product is zero when the edges are parallel or one of them is zero: (1, 1) and (2,
    // 2) both scale to (1, 1), giving 1 - 1 = 0.
    const long double cross = a.Re * b.Im - a.Im * b.Re;
    return std::isfinite(cross) && cross != 0.0L;
}

void AppendComplex(std::string& out, const char* key, TComplex c)
{
    out += key;
    out += ' ';
    out += ExactText(c.Re);
    out += ' ';
    out += ExactText(c.Im);
    out += '\n';
}

void AppendChannel(std::string& out, const char* key, const TColorChannel& ch)
{
    out += key;
    // TReader::Channel reads the six values back by position, in this order. The common type
    // int64_t lets one list hold them, mask and flag included.
    for (int64_t v : {int64_t(ch.Mask), int64_t(ch.Shape), int64_t(ch.Reverse ? 1 : 0), int64_t(ch.Lower),
                      int64_t(ch.Upper), int64_t(ch.Freq)}) {
        out += ' ';
        out += std::to_string(v);
    }
    out += '\n';
}

std::string NumberText(double v)
{
    char buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, with no regard to the locale; 0.1 is written as 0.1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

bool ParseNumber(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    double v = 0.0;
    const auto result = std::from_chars(text.data(), end, v, std::chars_format::general);
    // The number must take up the whole text, so "0.5x" fails, and so do an out-of-range "1e999"
    // and "nan", which from_chars knows. On failure value keeps what it had.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

const char* LevelName(TLevelMode mode)
{
    // TReader::Coloring compares with these same words.
    switch (mode) {
    case TLevelMode::Fit: return "fit";
    case TLevelMode::Cycle: return "cycle";
    default: return "standard";
    }
}

// The view's lines: the common ones, plane values and colour channels.
class TReader : public TLineReader {
public:
    using TLineReader::TLineReader;

    // Finite plane-value texts.
    bool Exacts(const char* key, size_t count, long double* values)
    {
        std::vector<std::string_view> f;
        if (!Line(key, count, f)) return false;
        // Values are stored as they are read, so after a failure the earlier ones may already have
        // changed.
        for (size_t i = 0; i < count; ++i)
            if (!ParseExact(f[i], values[i]))
                return Fail(Args(TrText("SavedView", "%1 の値 %2 は有限の数ではありません"), Quote(key), Quote(f[i])));
        return true;
    }

    bool Complex(const char* key, TComplex& c)
    {
        // Read into a local pair first, so c changes only when both parts are good.
        long double parts[2];
        if (!Exacts(key, 2, parts)) return false;
        c = MakeComplex(parts[0], parts[1]);
        return true;
    }

    bool Channel(const char* key, TColorChannel& ch)
    {
        std::vector<std::string_view> f;
        if (!Line(key, 6, f)) return false;
        int64_t v[6];
        // Mask up to 24 bits, shape 1 to 6, reverse 0 or 1. The channel is assigned once the six
        // values have passed.
        if (!Int(key, f[0], 0, 0xFFFFFF, v[0]) || !Int(key, f[1], 1, 6, v[1]) || !Int(key, f[2], 0, 1, v[2]))
            return false;
        // The bounds are those of int32_t, so the casts below lose nothing.
        for (int i = 3; i < 6; ++i)
            if (!Int(key, f[size_t(i)], INT32_MIN, INT32_MAX, v[i])) return false;
        ch = TColorChannel{TColor(v[0]), int32_t(v[1]), v[2] == 1, int32_t(v[3]), int32_t(v[4]), int32_t(v[5])};
        return true;
    }

    bool Coloring(TColoring& c)
    {
        std::vector<std::string_view> f;
        // The number of values depends on the first word, so any count is taken here and checked
        // in the branches below.
        if (!Line("level", kAnyCount, f)) return false;
        const std::string bad =
            TrText("SavedView",
                   "'level' の値は standard、fit <下> <上>（0 ≦ 下 < 上 ≦ 1）か cycle <周期>（0 より大きく 1e6 "
                   "まで）[<足す数>（0 から 1e10）<位相>（0 ≦ 位相 < 1）] のはずです");
        // o and p stay 0 for the short form: "cycle 100" gives period 100, offset 0 and phase 0,
        // just what the writer shortens.
        double a = 0.0, b = 0.0, o = 0.0, p = 0.0;
        // The numbers are parsed inside the conditions, so a malformed one falls through to the
        // common message. fit needs low strictly below high: "fit 0.5 0.5" is refused.
        if (f.size() == 1 && f[0] == "standard") {
            c.Mode = TLevelMode::Standard;
        } else if (f.size() == 3 && f[0] == "fit" && ParseNumber(f[1], a) && ParseNumber(f[2], b) && 0.0 <= a &&
                   a < b && b <= 1.0) {
            c.Mode = TLevelMode::Fit;
            c.FitLow = a;
            c.FitHigh = b;
        } else if ((f.size() == 2 || f.size() == 4) && f[0] == "cycle" && ParseNumber(f[1], a) && a > 0.0 && a <= 1e6 &&
                   (f.size() == 2 ||
                    (ParseNumber(f[2], o) && o >= 0.0 && o <= 1e10 && ParseNumber(f[3], p) && p >= 0.0 && p < 1.0))) {
            c.Mode = TLevelMode::Cycle;
            c.Period = a;
            c.Offset = o;
            c.Phase = p;
        } else {
            return Fail(bad);
        }
        // The smooth line is required after level, whatever the mode. Shading is left untouched,
        // as it has a line of its own.
        int64_t smooth = 0;
        if (!Line("smooth", 1, f) || !Int("smooth", f[0], 0, 1, smooth)) return false;
        c.Smooth = smooth == 1;
        return true;
    }

    bool Shading(TShading& h)
    {
        std::vector<std::string_view> f;
        if (!Line("shading", 7, f)) return false;
        // The two flags are read as numbers like the rest and must then equal 0 or 1 exactly.
        double n[7] = {};
        for (size_t i = 0; i < 7; ++i)
            if (!ParseNumber(f[i], n[i]))
                return Fail(Args(TrText("SavedView", "'shading' の値 %1 は数ではありません"), Quote(f[i])));
        const auto flag = [](double x) { return x == 0.0 || x == 1.0; };
        // The limits on each value in turn: slopes flag, angle, elevation, strength, glow flag,
        // glow strength, glow width. The width alone may not be 0.
        if (!flag(n[0]) || !flag(n[4]) || !(std::fabs(n[1]) <= 360.0) || !(n[2] >= 0.0 && n[2] <= 90.0) ||
            !(n[3] >= 0.0 && n[3] <= 1.0) || !(n[5] >= 0.0 && n[5] <= 1.0) || !(n[6] > 0.0 && n[6] <= 1e6))
            return Fail(
                TrText("SavedView",
                       "'shading' の値は <斜面 0|1> <光の向き -360〜360> <高さ 0〜90> <強さ 0〜1> <縁 0|1> <濃さ 0〜1> "
                       "<幅 0 より大きく 1e6 まで> のはずです"));
        h = TShading{n[0] == 1.0, n[1], n[2], n[3], n[4] == 1.0, n[5], n[6]};
        return true;
    }

    bool Rounds(std::vector<int32_t>& rounds)
    {
        std::vector<std::string_view> f;
        if (!Line("rounds", kAnyCount, f)) return false;
        const std::string bad =
            TrText("SavedView", "'rounds' の値は 2 個から 32 個の、1 から 2147483646 まで増えていく上限のはずです");
        // A single limit is refused; a view without rounds has no such line at all.
        if (f.size() < 2 || f.size() > kMaxLimitRounds) return Fail(bad);
        std::vector<int32_t> limits;
        for (const std::string_view text : f) {
            int64_t limit = 0;
            if (!Int("rounds", text, 1, kMaxDeepIter, limit)) return false;
            // Strictly rising: "100 100" fails as "200 100" does.
            if (!limits.empty() && limit <= limits.back()) return Fail(bad);
            limits.push_back(int32_t(limit));
        }
        // The caller's list is replaced after the last limit has passed, so a bad line leaves it
        // as it was.
        rounds = std::move(limits);
        return true;
    }
};
}  // namespace

// The kind indexes the table unchecked and must be one of the six.
const char* ViewKindName(TViewKind kind) { return kKindNames[int(kind)]; }

bool ViewKindFromName(std::string_view name, TViewKind& kind)
{
    // The bound is the length of kKindNames and has to grow with it. The match is exact, and an
    // unknown name leaves kind unchanged.
    for (int i = 0; i < 6; ++i)
        if (name == kKindNames[i]) {
            kind = TViewKind(i);
            return true;
        }
    return false;
}

std::string ExactText(long double value)
{
    char buffer[64];
    // Hexadecimal digits state a binary value without rounding, so ParseExact gets the same number
    // back. to_chars writes no 0x prefix and from_chars accepts none.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    return std::string(buffer, result.ptr);
}

bool ParseExact(std::string_view text, long double& value)
{
    if (text.empty()) return false;
    // The standard library reads this type through the C library, which
    // looks for a terminating NUL past what it was given: hand it a copy
    // that has one. from_chars also takes "inf" and "nan"; a view holds neither.
    const std::string copy(text);
    const char* end = copy.data() + copy.size();
    long double v = 0.0L;
    const auto result = std::from_chars(copy.data(), end, v, std::chars_format::hex);
    // A value out of range, text left over after the number and a value that is not finite are all
    // refused, with value unchanged.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string WriteSavedView(const TSavedView& v)
{
    // Centre bits and rounds belong to deep views; on another view they are ignored rather than
    // written.
    const bool carriesBits = v.Deep && v.CentreBits > 0;
    const bool rounds = v.Deep && !v.Rounds.empty();
    // Whatever the earlier headers cannot express calls for header 4. A deep view with the default
    // coloring, one sample, no bits and no rounds keeps header 3; with 4 samples it gets header 4.
    // Without Deep or any of these, a selection gives header 2.
    const bool coloured = !(v.Coloring == TColoring{}) || carriesBits || rounds || v.Samples > 1;
    std::string out = coloured ? kHeader4 : v.Deep ? kHeader3 : v.HasSelection ? kHeader2 : kHeader;
    out += '\n';
    out += "kind ";
    out += ViewKindName(v.Kind);
    out += "\nsize " + std::to_string(v.Width) + ' ' + std::to_string(v.Height) + '\n';
    out += "threads " + std::to_string(v.Threads) + '\n';
    // The centre goes out as the text it is held in, with no conversion that could drop digits.
    if (v.Deep) out += "centre " + v.CentreRe + ' ' + v.CentreIm + '\n';
    if (carriesBits) out += "centre-bits " + std::to_string(v.CentreBits) + '\n';
    AppendComplex(out, "bottom-left", v.View.BottomLeft);
    AppendComplex(out, "bottom-right", v.View.BottomRight);
    AppendComplex(out, "top-left", v.View.TopLeft);
    AppendComplex(out, "julia", v.JuliaC);
    // Headers 3 and 4 do not tell whether there is a selection, so its absence is written out.
    // Under header 1 the missing line is enough.
    if ((v.Deep || coloured) && !v.HasSelection) out += "selection none\n";
    if (v.HasSelection) {
        out += "selection";
        for (long double x : {v.Selection.X, v.Selection.Y, v.Selection.Size, v.Selection.Angle}) {
            out += ' ';
            out += ExactText(x);
        }
        out += '\n';
    }
    AppendChannel(out, "red", v.Red);
    AppendChannel(out, "green", v.Green);
    AppendChannel(out, "blue", v.Blue);
    if (coloured) {
        out += "level ";
        out += LevelName(v.Coloring.Mode);
        if (v.Coloring.Mode == TLevelMode::Fit)
            out += ' ' + NumberText(v.Coloring.FitLow) + ' ' + NumberText(v.Coloring.FitHigh);
        if (v.Coloring.Mode == TLevelMode::Cycle) {
            out += ' ' + NumberText(v.Coloring.Period);
            // Left out together when both are 0, which gives the short form; if either is set both
            // are written, since the reader takes two or four values in all.
            if (v.Coloring.Offset != 0.0 || v.Coloring.Phase != 0.0)
                out += ' ' + NumberText(v.Coloring.Offset) + ' ' + NumberText(v.Coloring.Phase);
        }
        out += "\nsmooth ";
        out += v.Coloring.Smooth ? '1' : '0';
        out += '\n';
        // Default shading gets no line, and the reader then keeps the default its new view began
        // with.
        if (const TShading& h = v.Coloring.Shading; !(h == TShading{})) {
            out += std::string("shading ") + (h.Slopes ? '1' : '0') + ' ' + NumberText(h.Angle) + ' ' +
                   NumberText(h.Elevation) + ' ' + NumberText(h.Strength) + ' ' + (h.Glow ? '1' : '0') + ' ' +
                   NumberText(h.GlowStrength) + ' ' + NumberText(h.GlowWidth) + '\n';
        }
        if (v.Samples > 1) out += "samples " + std::to_string(v.Samples) + '\n';
    }
    // Rounds force header 4 above, the one under which the parser looks for them. The last limit
    // must equal MaxIter for the text to be read back.
    if (rounds) {
        out += "rounds";
        for (const int32_t limit : v.Rounds) out += ' ' + std::to_string(limit);
        out += '\n';
    }
    out += "max-iter " + std::to_string(v.MaxIter) + '\n';
    return out;
}

bool ParseSavedView(std::string_view text, TSavedView& view, std::string& error)
{
    TReader r(text);
    // The target of the whole parse; view is not touched until it has passed. f and n are reused
    // from line to line, so what they hold must be copied out before the next read.
    TSavedView v;
    std::vector<std::string_view> f;
    int64_t n[2];
    // A lambda called on the spot, so that the many failures can return early and still meet at
    // the one place that hands over the error.
    const bool ok = [&] {
        // With no line break, find gives npos and the whole text is taken as the header.
        const std::string_view header = text.substr(0, text.find('\n'));
        if (header != kHeader && header != kHeader2 && header != kHeader3 && header != kHeader4)
            return r.Fail(Args(TrText("SavedView", "ビューの形式が違います（先頭は %1、%2、%3 か %4 のはずです）"),
                               TLineReader::Quote(kHeader), TLineReader::Quote(kHeader2), TLineReader::Quote(kHeader3),
                               TLineReader::Quote(kHeader4)));
        const bool coloured = header == kHeader4;
        // Settled by the header for 1 to 3. Under header 4 both flags start false and are decided
        // by the lines further on.
        v.HasSelection = header == kHeader2;
        v.Deep = header == kHeader3;
        r.Line("Spirelle", 2, f);  // the header just checked
        if (!r.Line("kind", 1, f)) return false;
        if (!ViewKindFromName(f[0], v.Kind))
            return r.Fail(Args(TrText("SavedView", "知らない種類 %1 です"), TLineReader::Quote(f[0])));
        if (!r.Line("size", 2, f) || !r.Int("size", f[0], 1, kMaxSavedSide, n[0]) ||
            !r.Int("size", f[1], 1, kMaxSavedSide, n[1]))
            return false;
        v.Width = int32_t(n[0]);
        v.Height = int32_t(n[1]);
        if (!r.Line("threads", 1, f) || !r.Int("threads", f[0], 1, kMaxSavedThreads, n[0])) return false;
        v.Threads = int32_t(n[0]);
        // Under header 4 a centre line is what marks a deep view.
        if (coloured) v.Deep = r.NextIs("centre");
        if (v.Deep) {
            if (!r.Line("centre", 2, f)) return false;
            for (const std::string_view part : {f[0], f[1]}) {
                // The magnitude from the text read to 80 bits (a larger one
                // does not even have a long double).
                long double value = 0.0L;
                // The length is tested first, so an overlong text is not parsed. The negated
                // comparison also turns away a value that is not a number.
                if (part.size() > kMaxCentreText || !ParseDecimal(part, value) ||
                    !(std::fabs(value) <= kMaxCentreMagnitude))
                    return r.Fail(
                        Args(TrText("SavedView", "'centre' の値は %1 文字までの -1e6 から 1e6 までの十進数のはずです"),
                             kMaxCentreText));
            }
            // Kept as text, digit for digit; the long double above served the range check alone.
            v.CentreRe = std::string(f[0]);
            v.CentreIm = std::string(f[1]);
            // Optional, and looked for under header 4 alone; without the line CentreBits keeps its
            // default.
            if (coloured && r.NextIs("centre-bits")) {
                if (!r.Line("centre-bits", 1, f) || !r.Int("centre-bits", f[0], 64, kMaxCentreBits, n[0])) return false;
                v.CentreBits = int32_t(n[0]);
            }
        }
        if (!r.Complex("bottom-left", v.View.BottomLeft) || !r.Complex("bottom-right", v.View.BottomRight) ||
            !r.Complex("top-left", v.View.TopLeft) || !r.Complex("julia", v.JuliaC))
            return false;
        if (v.Deep || coloured) {
            // Under headers 3 and 4 the line must be there, holding either none or four values,
            // hence the open count.
            if (!r.Line("selection", TLineReader::kAnyCount, f)) return false;
            if (f.size() == 1 && f[0] == "none") {
                v.HasSelection = false;
            } else {
                long double s[4];
                if (f.size() != 4) return r.Fail(TrText("SavedView", "'selection' の値は none か 4 個のはずです"));
                for (size_t i = 0; i < 4; ++i)
                    if (!ParseExact(f[i], s[i]))
                        return r.Fail(Args(TrText("SavedView", "'selection' の値 %1 は有限の数ではありません"),
                                           TLineReader::Quote(f[i])));
                // A size of 0 is refused along with negative ones.
                if (!(s[2] > 0.0L)) return r.Fail(TrText("SavedView", "'selection' の大きさは 0 より大きいはずです"));
                v.HasSelection = true;
                v.Selection = TSelection{s[0], s[1], s[2], s[3]};
            }
        } else if (v.HasSelection) {
            // Header 2 promises a selection, so four values are required and none is not accepted.
            long double s[4];
            if (!r.Exacts("selection", 4, s)) return false;
            if (!(s[2] > 0.0L)) return r.Fail(TrText("SavedView", "'selection' の大きさは 0 より大きいはずです"));
            v.Selection = TSelection{s[0], s[1], s[2], s[3]};
        }
        if (!r.Channel("red", v.Red) || !r.Channel("green", v.Green) || !r.Channel("blue", v.Blue)) return false;
        if (coloured && !r.Coloring(v.Coloring)) return false;
        // Read after the coloring proper, in the order the writer uses.
        if (coloured && r.NextIs("shading") && !r.Shading(v.Coloring.Shading)) return false;
        if (coloured && r.NextIs("samples")) {
            if (!r.Line("samples", 1, f) || !r.Int("samples", f[0], 1, kMaxSamples, n[0])) return false;
            v.Samples = int32_t(n[0]);
        }
        // Looked for in deep views alone; in another view such a line meets the read of max-iter
        // below and fails there.
        if (coloured && v.Deep && r.NextIs("rounds") && !r.Rounds(v.Rounds)) return false;
        // A deep view needs at least 1 iteration, another may have 0, and their upper limits
        // differ.
        if (!r.Line("max-iter", 1, f) ||
            !r.Int("max-iter", f[0], v.Deep ? 1 : 0, v.Deep ? kMaxDeepIter : kMaxIterCap, n[0]))
            return false;
        v.MaxIter = int32_t(n[0]);
        // Rounds of 1000 and 5000 go with a max-iter of 5000 and no other.
        if (!v.Rounds.empty() && v.Rounds.back() != v.MaxIter)
            return r.Fail(TrText("SavedView", "'rounds' の最後の上限は 'max-iter' と同じはずです"));
        if (!r.AtEnd(TrText("SavedView", "ビューの終わりに余分な行があります"))) return false;
        // The corners must span an area: on a line, every pixel would be
        // the same point and the image meaningless. Each edge is scaled to
        // a length near 1 first, so that the test holds at any depth (the
        // product of two sides of 1e-2475 is below the smallest number).
        const TComplex dx = CSub(v.View.BottomRight, v.View.BottomLeft);
        // The two edges from the bottom left corner. Finite corners can still differ by more than
        // a long double holds, so the edges are tested for being finite before SpanArea, which
        // relies on it.
        const TComplex dy = CSub(v.View.TopLeft, v.View.BottomLeft);
        if (!std::isfinite(dx.Re) || !std::isfinite(dx.Im) || !std::isfinite(dy.Re) || !std::isfinite(dy.Im) ||
            !SpanArea(dx, dy))
            return r.Fail(TrText("SavedView", "ビューの三つの角が一直線上にあるか、大きすぎます"));
        // The ranges every other way in takes.
        if (!(CHypot(CSub(v.View.BottomRight, v.View.BottomLeft)) <= kMaxViewWidth))
            return r.Fail(TrText("SavedView", "ビューの幅は 1e6 までのはずです"));
        // A deep view's centre was checked as text above, so this is for the others. Their centre
        // is the midpoint of two opposite corners: (1, -1) and (-3, 1) add up to (-2, 0), centre
        // (-1, 0).
        if (!v.Deep) {
            const TComplex sum = CAdd(v.View.BottomRight, v.View.TopLeft);
            const TComplex centre{sum.Re * 0.5L, sum.Im * 0.5L};
            if (!(std::fabs(centre.Re) <= kMaxCentreMagnitude && std::fabs(centre.Im) <= kMaxCentreMagnitude))
                return r.Fail(TrText("SavedView", "ビューの中心の実部と虚部は -1e6 から 1e6 までのはずです"));
        }
        // Checked for Mandelbrot kinds too, as the julia line is present in every view.
        if (!(std::fabs(v.JuliaC.Re) <= kMaxJuliaMagnitude && std::fabs(v.JuliaC.Im) <= kMaxJuliaMagnitude))
            return r.Fail(TrText("SavedView", "'julia' の値は -1e6 から 1e6 までのはずです"));
        return true;
    }();
    // The reader keeps the message of the check that failed; error is not written on success.
    if (!ok) {
        error = r.Error();
        return false;
    }
    view = v;
    return true;
}
