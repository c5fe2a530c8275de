/*
 * Turns the words of a command line into one TRenderArgs, or into a message about the first thing
 * found wrong. The first word picks the command and the options it takes, and the rest are sorted
 * into a map of options and a list of positional words before any value is read. Options with the
 * same meaning in several commands are parsed next, then a switch on the command calls the shared
 * lambdas for location, frame count, shard and frame rate. Several steps read what an earlier one
 * stored, so their order matters. Limits that depend on the view itself are left to the code that
 * loads it, as RenderImage does for the iteration limit.
 */
#include "render/RenderArgs.h"

#include "core/DecimalText.h"
#include "core/Translate.h"
#include "deep/DeepView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace {
struct TKindName {
    const char* Name;
    TViewKind Kind;
};
// The digit in a typed name is one more than the one in its enumerator: mandelbrot3 is Manderu2
// and julia4 is Julia3. The lookup compares exactly, so "Julia" is not found. The message for an
// unknown kind spells the six names out itself and has to follow a change here.
constexpr TKindName kKinds[] = {
    {"mandelbrot", TViewKind::Manderu}, {"mandelbrot3", TViewKind::Manderu2}, {"mandelbrot4", TViewKind::Manderu3},
    {"julia", TViewKind::Julia},        {"julia3", TViewKind::Julia2},        {"julia4", TViewKind::Julia3},
};

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Accepts s only when the whole of it is a decimal integer within lo to hi: "12x" stops before its
// end and fails, and so do "+5" and " 5", as from_chars takes neither a plus sign nor leading
// spaces. `value` is left alone on failure. The bounds must fit in 32 bits, since the result is
// narrowed after the range check.
bool ParseInt(std::string_view s, int64_t lo, int64_t hi, int32_t& value)
{
    // Read as 64 bits, so a number just past the 32-bit range is still compared with hi instead of
    // wrapping. One too long even for 64 bits comes back as an error code from from_chars.
    int64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// "N" (a square) or "WxH".
bool ParseSize(std::string_view s, int32_t& w, int32_t& h)
{
    const size_t x = s.find('x');
    // "800" gives 800 by 800, and "640x360" splits at index 3 into 640 and 360.
    if (x == std::string_view::npos) {
        if (!ParseInt(s, 1, kMaxRenderSide, w)) return false;
        h = w;
        return true;
    }
    // "640x" fails on its empty second part, after w has already been written. The caller must
    // therefore drop w and h when this returns false.
    return ParseInt(s.substr(0, x), 1, kMaxRenderSide, w) && ParseInt(s.substr(x + 1), 1, kMaxRenderSide, h);
}

// Splits at the first comma, so "-0.75,0.1" gives -0.75 and 0.1. Anything after a second comma
// stays in the imaginary part's text for ParseDecimal to judge. c is set only when both parts have
// been read.
bool ParsePair(std::string_view s, TComplex& c)
{
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return false;
    long double re = 0.0L, im = 0.0L;
    if (!ParseDecimal(s.substr(0, comma), re) || !ParseDecimal(s.substr(comma + 1), im)) return false;
    c = MakeComplex(re, im);
    return true;
}

// Compares without regard to ASCII case, but folds only s: the suffix has to be passed in lower
// case. "OUT.PNG" ends with ".png", while a suffix of ".PNG" would match no text at all.
bool EndsWith(std::string_view s, std::string_view suffix)
{
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char a = s[s.size() - suffix.size() + i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (a != suffix[i]) return false;
    }
    return true;
}
}  // namespace

// True with `out` filled, or false with `error` set. On failure `out` keeps what the caller had in
// it, and on success `error` is not touched.
bool ParseRenderArgs(const std::vector<std::string>& args, TRenderArgs& out, std::string& error)
{
    // Returns false so that a check can end in `return fail(...)`, both here and in the bool
    // lambdas below. When one of those lambdas returns false the message is already set, and the
    // caller only has to pass the false on.
    auto fail = [&](std::string message) {
        error = std::move(message);
        return false;
    };
    // Everything is collected in this local copy, because some helpers store a first part before
    // they fail on the second. A half-read size or shard is thus dropped with it.
    TRenderArgs a;
    if (args.empty())
        return fail(
            TrText("RenderArgs", "コマンドがありません（image, sequence, zoom, resume, video, sheet のどれか）"));
    const std::string& command = args[0];
    // Help is answered before any option is looked at, so words after it are ignored, and the
    // result holds only the defaults of TRenderArgs.
    if (command == "--help" || command == "-h" || command == "help") {
        out = a;
        return true;
    }
    if (command == "image") a.Command = TRenderCommand::Image;
    else if (command == "sequence") a.Command = TRenderCommand::Sequence;
    else if (command == "zoom") a.Command = TRenderCommand::Zoom;
    else if (command == "resume") a.Command = TRenderCommand::Resume;
    else if (command == "video") a.Command = TRenderCommand::Video;
    else if (command == "sheet") a.Command = TRenderCommand::Sheet;
    else
        return fail(Args(
            TrText("RenderArgs", "知らないコマンド %1 です（image, sequence, zoom, resume, video, sheet のどれか）"),
            Quote(command)));

    // The options each command takes.
    std::vector<std::string> allowed{"-o"};
    // An option has to be listed here as well as parsed below, or the loop over the arguments
    // refuses it as unknown to the command. Parsing alone does not tie an option to a command:
    // --size, for one, is read by code that all commands pass through.
    switch (a.Command) {
    case TRenderCommand::Image:
        allowed.insert(allowed.end(),
                       {"--size", "--threads", "--kind", "--julia", "--centre", "--width", "--max-iter", "--level",
                        "--period", "--phase", "--smooth", "--samples", "--slopes", "--glow", "--raw"});
        break;
    case TRenderCommand::Sequence:
        allowed.insert(allowed.end(), {"--frames", "--shard", "--threads", "--size", "--level", "--period", "--phase",
                                       "--smooth", "--samples", "--slopes", "--glow", "--verbose"});
        break;
    case TRenderCommand::Zoom:
        allowed.insert(allowed.end(), {"--kind",     "--julia",   "--centre", "--width", "--from-width", "--frames",
                                       "--seconds",  "--speed",   "--ease",   "--hold",  "--fps",        "--size",
                                       "--max-iter", "--threads", "--shard",  "--level", "--period",     "--phase",
                                       "--smooth",   "--samples", "--slopes", "--glow",  "--verbose"});
        break;
    // Assigned, not appended, so even -o is refused: resume writes into the same folder it reads.
    case TRenderCommand::Resume: allowed = {"--shard", "--threads", "--verbose"}; break;
    case TRenderCommand::Video: allowed.insert(allowed.end(), {"--fps"}); break;
    default: break;
    }
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        // The US spelling is the same option.
        const std::string arg = args[i] == "--center" ? std::string("--centre") : args[i];
        // A minus sign followed by a digit or a point begins a number, not an option, so
        // "-0.75,0.1" or "-.5" standing alone is a positional word. So is a single "-".
        if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.') {
            if (std::find(allowed.begin(), allowed.end(), arg) == allowed.end())
                return fail(Args(TrText("RenderArgs", "%1 に %2 というオプションはありません"), command, Quote(arg)));
            // Looked up after --center has become --centre, so giving both spellings counts as the
            // same option twice.
            if (options.count(arg)) return fail(Args(TrText("RenderArgs", "%1 が二度指定されています"), Quote(arg)));
            if (arg == "--verbose") {  // the one option without a value
                // The empty string only marks the option as present; the map's key is what counts.
                options[arg] = std::string();
                continue;
            }
            if (i + 1 >= args.size()) return fail(Args(TrText("RenderArgs", "%1 の値がありません"), Quote(arg)));
            // Takes the next word whatever it begins with, which lets "--centre -0.75,0.1" pass
            // its negative number. Stepping i here keeps the value from being seen again as a word
            // of its own.
            options[arg] = args[++i];
        } else {
            positional.push_back(arg);
        }
    }
    // Gives a copy of the value, or nullopt when the option was not given. An option given with an
    // empty value is still present, so the parsers have to refuse empty text themselves.
    auto option = [&](const char* name) -> std::optional<std::string> {
        const auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second;
    };
    if (a.Command == TRenderCommand::Resume) {
        if (positional.size() != 1) return fail(TrText("RenderArgs", "コマのフォルダーを一つ指定してください"));
        // Both names are set to the one folder, since its frames are read and completed in place.
        a.Output = a.Input = positional[0];
    } else {
        if (!option("-o")) return fail(TrText("RenderArgs", "出力先 -o がありません"));
        a.Output = *option("-o");
        // `-o ""` passes the test for presence above, so the empty name needs a test of its own.
        if (a.Output.empty()) return fail(TrText("RenderArgs", "出力先 -o が空です"));
    }

    // Without --size both sides keep their initial value. RenderImage takes a zero SizeW as not
    // given and then uses the input's own size, or the default one for a typed view.
    if (auto v = option("--size"); v && !ParseSize(*v, a.SizeW, a.SizeH))
        return fail(Args(TrText("RenderArgs", "--size %1 は 1 から %2 までの整数 N か「幅x高さ」ではありません"),
                         Quote(*v), std::to_string(kMaxRenderSide)));
    if (auto v = option("--threads"); v && !ParseInt(*v, 1, kMaxRenderThreads, a.Threads))
        return fail(Args(TrText("RenderArgs", "--threads %1 は 1 から %2 までの整数ではありません"), Quote(*v),
                         std::to_string(kMaxRenderThreads)));

    // Read before --period and --phase, which both look at a.Level.
    if (auto v = option("--level")) {
        if (*v == "standard") a.Level = TLevelMode::Standard;
        else if (*v == "fit") a.Level = TLevelMode::Fit;
        else if (*v == "cycle") a.Level = TLevelMode::Cycle;
        else
            return fail(
                Args(TrText("RenderArgs", "--level %1 は standard, fit, cycle のどれかにしてください"), Quote(*v)));
    }
    if (auto v = option("--period")) {
        double period = 0.0;
        const auto r = std::from_chars(v->data(), v->data() + v->size(), period);
        // Written as a negated range so that "nan", which from_chars accepts, is refused too:
        // every comparison with it is false. The test on r.ptr turns down trailing text, as in
        // "0.5x".
        if (v->empty() || r.ec != std::errc() || r.ptr != v->data() + v->size() || !(period > 0.0 && period <= 1e6))
            return fail(
                Args(TrText("RenderArgs", "--period %1 は 0 より大きく 1e6 までの数にしてください"), Quote(*v)));
        // The level must be named on the command line, even for zoom, whose default colours are
        // cyclic already: a period without --level cycle is refused.
        if (a.Level != TLevelMode::Cycle)
            return fail(TrText("RenderArgs", "--period は --level cycle と一緒に指定してください"));
        a.Period = period;
    }
    if (auto v = option("--phase")) {
        double phase = 0.0;
        const auto r = std::from_chars(v->data(), v->data() + v->size(), phase);
        if (v->empty() || r.ec != std::errc() || r.ptr != v->data() + v->size() || !(phase >= 0.0 && phase < 1.0))
            return fail(Args(TrText("RenderArgs", "--phase %1 は 0 以上 1 未満の数（回り）にしてください"), Quote(*v)));
        // Looser than the rule for --period: with no --level at all the phase is accepted, which
        // lets it shift the default colours of a zoom. Only a level named as something other than
        // cycle is refused.
        if (a.Level && a.Level != TLevelMode::Cycle)
            return fail(TrText("RenderArgs", "--phase は巡る色（--level cycle か zoom の既定の色）にだけ指定できます"));
        a.Phase = phase;
    }
    a.Verbose = option("--verbose").has_value();
    if (auto v = option("--smooth")) {
        if (*v == "yes") a.Smooth = true;
        else if (*v == "no") a.Smooth = false;
        else return fail(Args(TrText("RenderArgs", "--smooth %1 は yes か no にしてください"), Quote(*v)));
    }
    if (auto v = option("--samples")) {
        int32_t n = 0;
        if (!ParseInt(*v, 1, kMaxSamples, n))
            return fail(Args(
                TrText("RenderArgs", "--samples %1 は 1 から %2 までの整数にしてください（1 画素 N × N のサンプル）"),
                Quote(*v), std::to_string(kMaxSamples)));
        // N counts along one side, so 2 means 4 samples for each pixel.
        a.Samples = n;
    }
    // Up to `count` numbers separated by commas.
    auto numbers = [](const std::string& text, size_t count, std::vector<double>& out) {
        out.clear();
        size_t at = 0;
        // With a count of 3, "1,45,30" returns true at its third number because no comma follows.
        // In "1,45,30,5" a comma does follow, so the loop runs out and the text is refused. "0.5,"
        // fails on the empty part after its comma.
        while (out.size() < count) {
            const size_t comma = text.find(',', at);
            const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            double v = 0.0;
            const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
            if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size() || !std::isfinite(v))
                return false;
            out.push_back(v);
            if (comma == std::string::npos) return true;
            at = comma + 1;
        }
        return false;
    };
    if (auto v = option("--slopes")) {
        std::vector<double> n;
        TShading h;
        // n[0] may be read because `numbers` returns true only after storing at least one value.
        // The optional ones are guarded by the size of n.
        if (!numbers(*v, 3, n) || !(n[0] >= 0.0 && n[0] <= 1.0) || (n.size() > 1 && !(std::fabs(n[1]) <= 360.0)) ||
            (n.size() > 2 && !(n[2] >= 0.0 && n[2] <= 90.0)))
            return fail(Args(TrText("RenderArgs",
                                    "--slopes %1 は 強さ[,光の向き[,高さ]]（強さ 0〜1、向き -360〜360 度、高さ 0〜90 "
                                    "度）にしてください"),
                             Quote(*v)));
        // A strength of 0 still stores the struct, with its flag false, so the request to switch
        // the shading off is recorded. Angle and height keep the defaults of TShading when left
        // out.
        h.Slopes = n[0] > 0.0;
        h.Strength = n[0];
        if (n.size() > 1) h.Angle = n[1];
        if (n.size() > 2) h.Elevation = n[2];
        a.Slopes = h;
    }
    if (auto v = option("--glow")) {
        std::vector<double> n;
        TShading h;
        if (!numbers(*v, 2, n) || !(n[0] >= 0.0 && n[0] <= 1.0) || (n.size() > 1 && !(n[1] > 0.0 && n[1] <= 1e6)))
            return fail(
                Args(TrText("RenderArgs",
                            "--glow %1 は 濃さ[,幅]（濃さ 0〜1、幅は画素で 0 より大きく 1e6 まで）にしてください"),
                     Quote(*v)));
        // As with --slopes, 0 records the glow as off, and a width left out keeps the struct's
        // default.
        h.Glow = n[0] > 0.0;
        h.GlowStrength = n[0];
        if (n.size() > 1) h.GlowWidth = n[1];
        a.Glow = h;
    }

    // A location typed as a kind, a centre and a width, or an input PNG.
    auto location = [&]() -> bool {
        // Any one of the four options makes the location a typed one, even --julia alone. A PNG
        // named beside it is then refused as a mixture, and a missing kind, centre or width is
        // reported by name.
        a.Typed = option("--kind") || option("--centre") || option("--width") || option("--julia");
        if (a.Typed) {
            // "--centre 0 1" leaves a stray "1": say what the option takes first.
            if (auto v = option("--centre"); v && v->find(',') == std::string::npos)
                return fail(Args(
                    TrText("RenderArgs",
                           "--centre %1 は「実部,虚部」ではありません（二つの十進数を空白なしのコンマでつなぎます。例: "
                           "--centre -0.75,0.1）"),
                    Quote(v->substr(0, 80))));
            if (!positional.empty())
                return fail(TrText("RenderArgs", "入力の PNG と --kind/--centre/--width は一緒に使えません"));
            if (!option("--kind")) return fail(TrText("RenderArgs", "--kind がありません"));
            const std::string kind = *option("--kind");
            bool known = false;
            for (const TKindName& k : kKinds)
                if (kind == k.Name) {
                    a.Kind = k.Kind;
                    known = true;
                }
            if (!known)
                return fail(Args(
                    TrText(
                        "RenderArgs",
                        "知らない種類 %1 です（mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4 のどれか）"),
                    Quote(kind)));
            if (!option("--centre")) return fail(TrText("RenderArgs", "--centre がありません"));
            if (!option("--width")) return fail(TrText("RenderArgs", "--width がありません"));
            // Needs a.Kind from the lookup above. The constant goes with the Julia kinds both
            // ways: they cannot do without --julia, and the others refuse it.
            const bool julia = a.Kind == TViewKind::Julia || a.Kind == TViewKind::Julia2 || a.Kind == TViewKind::Julia3;
            if (auto v = option("--julia")) {
                if (!julia)
                    return fail(
                        TrText("RenderArgs", "--julia はジュリア集合（julia, julia3, julia4）にだけ指定できます"));
                if (!ParsePair(*v, a.JuliaC))
                    return fail(Args(TrText("RenderArgs", "--julia %1 は「実部,虚部」の有限の十進数ではありません"),
                                     Quote(*v)));
                if (!(std::fabs(a.JuliaC.Re) <= kMaxJuliaMagnitude && std::fabs(a.JuliaC.Im) <= kMaxJuliaMagnitude))
                    return fail(TrText("RenderArgs", "--julia の実部と虚部は -1e6 から 1e6 までにしてください"));
            } else if (julia) {
                return fail(TrText("RenderArgs", "ジュリア集合には定数 --julia RE,IM が要ります"));
            }
            // The length allowed is two numbers of kMaxCentreText characters and the comma between
            // them. The message quotes only the first 80 characters, so a very long centre does
            // not flood it.
            if (auto v = *option("--centre"); !ParsePair(v, a.Centre) || v.size() > 2 * kMaxCentreText + 1)
                return fail(Args(TrText("RenderArgs", "--centre %1 は「実部,虚部」の有限の十進数ではありません"),
                                 Quote(v.substr(0, 80))));
            if (!(std::fabs(a.Centre.Re) <= kMaxCentreMagnitude && std::fabs(a.Centre.Im) <= kMaxCentreMagnitude))
                return fail(TrText("RenderArgs", "--centre の実部と虚部は -1e6 から 1e6 までにしてください"));
            // The centre is kept as text beside its long double value, because a deep view needs
            // more digits than 80 bits hold; RenderImage hands both to TypedView. "-0.75,0.1" is
            // stored as "-0.75" and "0.1".
            const std::string centre = *option("--centre");
            a.CentreRe = centre.substr(0, centre.find(','));
            a.CentreIm = centre.substr(centre.find(',') + 1);
            const std::string width = *option("--width");
            // Tested apart from the range so that each mistake gets its own message: "abc" is not
            // a decimal, while "1e-5000" is one but lies below the smallest width.
            if (!IsDecimalText(width))
                return fail(Args(TrText("RenderArgs", "--width %1 は十進数ではありません"), Quote(width)));
            // Below the range a decimal may not even have a long double.
            if (!ParseDecimal(width, a.Width) || !(a.Width >= kDeepMinWidth && a.Width <= kMaxViewWidth))
                return fail(
                    Args(TrText("RenderArgs", "--width %1 は 1e-4900 から 1e6 までの数にしてください"), Quote(width)));
        } else {
            if (positional.size() != 1) return fail(TrText("RenderArgs", "入力の PNG を一つ指定してください"));
            a.Input = positional[0];
        }
        return true;
    };
    // The shards of `frames` (resume: checked again once the folder says how many).
    auto shard = [&](int32_t frames) -> bool {
        // The count after the slash is read first, because the index is checked against it: "2/3"
        // stores 3 and then allows 0 to 2, while "3/3" fails. Without the option the initial shard
        // values stand.
        if (auto v = option("--shard")) {
            const size_t slash = v->find('/');
            if (slash == std::string::npos ||
                !ParseInt(std::string_view(*v).substr(slash + 1), 1, frames, a.ShardCount) ||
                !ParseInt(std::string_view(*v).substr(0, slash), 0, int64_t(a.ShardCount) - 1, a.ShardIndex))
                return fail(Args(TrText("RenderArgs", "--shard %1 は 0 ≤ I < S ≤ コマ数 (%2) の「I/S」ではありません"),
                                 Quote(*v), std::to_string(frames)));
        }
        return true;
    };
    auto frames = [&]() -> bool {
        const auto count = option("--frames");
        if (!count) return fail(TrText("RenderArgs", "コマ数 --frames がありません"));
        if (!ParseInt(*count, 2, kMaxRenderFrames, a.Frames))
            return fail(Args(TrText("RenderArgs", "--frames %1 は 2 から %2 までの整数ではありません"), Quote(*count),
                             std::to_string(kMaxRenderFrames)));
        return true;
    };
    auto fps = [&]() -> bool {
        // Without --fps, a.Fps keeps what it held before the call, so a command with a default of
        // its own has to set it first. FpsGiven tells a rate the user chose from such a default.
        if (auto v = option("--fps"); v && !ParseInt(*v, 1, kMaxFps, a.Fps))
            return fail(Args(TrText("RenderArgs", "--fps %1 は 1 から %2 までの整数ではありません"), Quote(*v),
                             std::to_string(kMaxFps)));
        a.FpsGiven = option("--fps").has_value();
        return true;
    };
    switch (a.Command) {
    case TRenderCommand::Image: {
        if (!location()) return false;
        if (!EndsWith(a.Output, ".png"))
            return fail(Args(TrText("RenderArgs", "出力 %1 は .png のファイル名にしてください"), Quote(a.Output)));
        if (auto v = option("--raw")) {
            if (!EndsWith(*v, ".exr"))
                return fail(Args(TrText("RenderArgs", "--raw %1 は .exr のファイル名にしてください"), Quote(*v)));
            if (*v == a.Output) return fail(TrText("RenderArgs", "--raw と -o に同じファイルは指定できません"));
            a.Raw = *v;
        }
        // Its range depends on the view (80-bit or deep), checked once that is known.
        if (auto v = option("--max-iter"); v && *v == "auto") a.AutoIter = true;
        else if (v && !ParseInt(*v, 1, INT32_MAX, a.MaxIter))
            return fail(Args(TrText("RenderArgs", "--max-iter %1 は正の整数か auto にしてください"), Quote(*v)));
        break;
    }
    case TRenderCommand::Sequence: {
        if (positional.size() != 1) return fail(TrText("RenderArgs", "入力の PNG を一つ指定してください"));
        a.Input = positional[0];
        // frames() must come first, as it sets the a.Frames that bounds the shard count.
        if (!frames() || !shard(a.Frames)) return false;
        break;
    }
    case TRenderCommand::Zoom: {
        if (!location()) return false;
        if (a.Level == TLevelMode::Fit)
            return fail(TrText("RenderArgs",
                               "zoom に --level fit は使えません（コマごとに合わせた色はコマからコマへ跳ぶので、zoom "
                               "は --level cycle を使います）"));
        // Set before fps(), which overwrites it only when --fps is given. The rate has to be
        // settled here, since --hold and --seconds below are turned into frames with it.
        a.Fps = kDefaultZoomFps;
        if (!fps()) return false;
        // At most one of the three gets past this, so the branches below need not decide which one
        // wins.
        if (int(option("--frames").has_value()) + int(option("--seconds").has_value()) +
                int(option("--speed").has_value()) >
            1)
            return fail(TrText("RenderArgs", "--frames, --seconds, --speed はどれか一つにしてください"));
        if (auto v = option("--ease")) {
            if (*v == "none") a.Ease = TZoomEase::None;
            else if (*v == "in") a.Ease = TZoomEase::In;
            else if (*v == "out") a.Ease = TZoomEase::Out;
            else if (*v == "both") a.Ease = TZoomEase::Both;
            else
                return fail(
                    Args(TrText("RenderArgs", "--ease %1 は none, in, out, both のどれかにしてください"), Quote(*v)));
        }
        // A length given exactly (--frames, --seconds) has no held end unless asked.
        a.HoldSeconds = option("--frames") || option("--seconds") ? 0.0L : kDefaultZoomHold;
        // Replaces the default hold chosen above. The limit is on frames, not seconds: 2 seconds
        // at 30 frames a second are 60 frames. Zero is allowed and means no held end.
        if (auto v = option("--hold")) {
            if (!IsDecimalText(*v) || !ParseDecimal(*v, a.HoldSeconds) || !(a.HoldSeconds >= 0.0L) ||
                a.HoldSeconds * a.Fps > kMaxRenderFrames)
                return fail(
                    Args(TrText("RenderArgs", "--hold %1 は 0 以上の秒数（%2 コマ/秒で %3 コマまで）にしてください"),
                         Quote(*v), std::to_string(a.Fps), std::to_string(kMaxRenderFrames)));
        }
        if (auto v = option("--speed")) {
            if (!IsDecimalText(*v) || !ParseDecimal(*v, a.Speed) || !(a.Speed > 0.0L && a.Speed <= 1e4L))
                return fail(
                    Args(TrText("RenderArgs",
                                "--speed %1 は 0 より大きく 1e4 までの数（1 秒に何回 2 倍に拡大するか）にしてください"),
                         Quote(*v)));
        } else if (!option("--frames") && !option("--seconds")) {
            // Reached only when no length was given at all. A zoom without options therefore gets
            // its length from its depth, never from a fixed number of frames.
            a.Speed = kDefaultZoomSpeed;
        }
        // A positive speed marks a zoom whose length is still open. a.Frames then stays unset, and
        // the shard check below falls back to kMaxRenderFrames as its bound.
        if (a.Speed > 0.0L) {
            // The frames follow from the depth, once the target is known.
        } else if (auto v = option("--seconds")) {
            long double seconds = 0.0L;
            if (!IsDecimalText(*v) || !ParseDecimal(*v, seconds) || !(seconds > 0.0L))
                return fail(Args(TrText("RenderArgs", "--seconds %1 は 0 より大きい十進数にしてください"), Quote(*v)));
            // Rounded to the nearest whole frame: 2.5 seconds at 30 a second make 75, and 0.06
            // seconds make 1.8, which becomes 2 and just passes. The range is tested before the
            // cast, because converting a long double too large for int32_t is undefined.
            const long double count = std::round(seconds * a.Fps);
            if (!(count >= 2.0L && count <= kMaxRenderFrames))
                return fail(Args(TrText("RenderArgs", "--seconds %1 は %2 コマ/秒で 2 から %3 コマにしてください"),
                                 Quote(*v), std::to_string(a.Fps), std::to_string(kMaxRenderFrames)));
            a.Frames = int32_t(count);
        } else if (!frames()) {
            return false;
        }
        if (auto v = option("--from-width")) {
            if (!IsDecimalText(*v) || !ParseDecimal(*v, a.FromWidth) || !(a.FromWidth > 0.0L && a.FromWidth <= 1e6L))
                return fail(Args(TrText("RenderArgs", "--from-width %1 は 0 より大きく 1e6 までの数にしてください"),
                                 Quote(*v)));
        }
        // Unlike image, zoom takes no "auto" here, and the bound is the deep one whatever the
        // target's depth.
        if (auto v = option("--max-iter"); v && !ParseInt(*v, 1, kMaxDeepIter, a.MaxIter))
            return fail(Args(TrText("RenderArgs", "--max-iter %1 は 1 から %2 までの整数にしてください"), Quote(*v),
                             std::to_string(kMaxDeepIter)));
        a.ToVideo = EndsWith(a.Output, ".mp4") || EndsWith(a.Output, ".webm") || EndsWith(a.Output, ".apng");
        // Without this test a name such as "out.gif" would be taken for a folder, since whatever
        // is not a video name is treated as one.
        bool otherFile = false;
        for (const char* suffix : {".png", ".gif", ".avi", ".mkv", ".mov", ".m4v", ".mpg", ".mpeg", ".ogv", ".jpg",
                                   ".jpeg", ".bmp", ".webp", ".exr"})
            otherFile = otherFile || EndsWith(a.Output, suffix);
        if (otherFile)
            return fail(
                Args(TrText("RenderArgs", "出力 %1 はフォルダーか .mp4, .webm, .apng のファイル名にしてください"),
                     Quote(a.Output)));
        // A video is written from its frames in order in a single run, so a shard would leave it
        // with only some of them.
        if (a.ToVideo && option("--shard"))
            return fail(TrText("RenderArgs", "--shard はコマのフォルダーへの出力にだけ指定できます"));
        // With a speed the frames are counted later, and the shard checked again.
        if (!shard(a.Frames ? a.Frames : kMaxRenderFrames)) return false;
        break;
    }
    case TRenderCommand::Resume: {
        if (!shard(kMaxRenderFrames)) return false;
        break;
    }
    case TRenderCommand::Video: {
        if (positional.size() != 1) return fail(TrText("RenderArgs", "コマのフォルダーを一つ指定してください"));
        a.Input = positional[0];
        if (!EndsWith(a.Output, ".mp4") && !EndsWith(a.Output, ".webm") && !EndsWith(a.Output, ".apng"))
            return fail(Args(TrText("RenderArgs", "出力 %1 は .mp4, .webm, .apng のどれかのファイル名にしてください"),
                             Quote(a.Output)));
        // No default is set first, unlike in zoom. With FpsGiven false the rate can come from the
        // folder's definition, as the usage text promises.
        if (!fps()) return false;
        break;
    }
    case TRenderCommand::Sheet: {
        if (positional.size() != 1) return fail(TrText("RenderArgs", "コマのフォルダーを一つ指定してください"));
        a.Input = positional[0];
        if (!EndsWith(a.Output, ".bmp"))
            return fail(Args(TrText("RenderArgs", "出力 %1 は .bmp のファイル名にしてください"), Quote(a.Output)));
        break;
    }
    case TRenderCommand::Help: break;
    }
    // Apart from the answer to help, this is the one place where the caller's struct is written,
    // after every check has passed.
    out = a;
    return true;
}

// The defaults and limits appear here as plain text, not taken from constants such as
// kDefaultZoomFps, kDefaultZoomHold or kMaxSamples. A change to one of those, or to a command's
// list of options, has to be repeated here by hand.
std::string RenderUsage()
{
    // The pieces join into a single string, handed to TrText whole. Only \n ends a printed line:
    // where a literal stops without one, the next piece continues the same line, so a space at the
    // join has to be kept.
    return TrText(
        "RenderArgs",
        "使い方:\n"
        "  spirelle-render image IN.png -o OUT.png [--size N|WxH] [--threads T]\n"
        "      IN.png が持つビューを描き直す（--size: 同じ中心と横幅で N × N か W × H）\n"
        "  spirelle-render image --kind K [--julia RE,IM] --centre RE,IM --width W -o OUT.png [--size N|WxH] "
        "[--threads T]\n"
        "      中心 RE,IM、横幅 W の長方形を描く（K: mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4）\n"
        "      80 ビットで表せない幅なら深いビューになる。image は --max-iter M で反復の上限を決められる\n"
        "      （auto: 深いビューの上限を自動で上げる。入力のない深いビューの既定）\n"
        "      --raw OUT.exr: 反復回数（N、符号なし整数）と滑らかな端数（NF、浮動小数点）を OpenEXR でも書く\n"
        "  spirelle-render sequence IN.png --frames N -o DIR [--shard I/S] [--threads T] [--size N|WxH] "
        "[--verbose]\n"
        "      IN.png の選択範囲への連続拡大の N コマを DIR/frame-00000.png … に描く（--shard I/S: k mod S = I "
        "のコマだけ）\n"
        "  spirelle-render zoom (IN.png | --kind K [--julia RE,IM] --centre RE,IM --width W) [--from-width W0]\n"
        "                      [--frames N | --seconds S | --speed D] [--ease none|in|out|both] [--hold H]\n"
        "                      [--fps F] [--size N|WxH] [--max-iter M] [--threads T] [--shard I/S] [--verbose]\n"
        "                      -o DIR|OUT.mp4|OUT.webm|OUT.apng\n"
        "      幅 W0（既定: 種類の初期画面の幅）から目標のビューまで拡大するコマ（F コマ/秒、既定 30）\n"
        "      長さ: --frames N コマ、--seconds S 秒（S × F コマ）か --speed D（1 秒に平均 D 回 2 倍に拡大し、\n"
        "      深さで長さが決まる。どれもないときの既定 3、30 コマ/秒で 1 コマ 1.07 倍）\n"
        "      --ease: 速さの始めと終わり（既定 both: 止まった状態から滑らかに速くなり、滑らかに止まる。\n"
        "      none: 一定の比）。--hold H: 目標のコマを H 秒足す（既定 2、--frames か --seconds のときは 0）\n"
        "      DIR にはコマを sequence と同じく書き、動画のファイル名ならコマを順に直接動画にする\n"
        "      （既定の大きさ 640x360、1 画素 2 × 2 のサンプル。--max-iter M: 深いコマの上限。ないときは目標の\n"
        "      画像で上限を一度だけ探し、深いコマはみなその上限の順をたどる）\n"
        "      既定の色: 目標の画像から一度だけ選ぶ巡る色。ln(反復回数 + n0) が周期 P 増えるごとに 1 回り\n"
        "      （n0 は目標の最も小さな反復回数、P は目標の反復回数の幅で 4 回りする値）。浅いコマは穏やかで、\n"
        "      どのコマでも同じ反復回数は同じ色なので、色は集合とともに流れる\n"
        "      --verbose: コマの行に画素の SHA-256 も書く\n"
        "  image, sequence, zoom の配色: --level standard|fit|cycle、--smooth yes|no\n"
        "      （cycle の周期 --period P: 1 回りで ln(反復回数) が P 増える。0.693 なら反復回数 2 倍ごとに 1 "
        "回り。\n"
        "      --phase F: 色を F 回りずらす（0 以上 1 未満））\n"
        "      --samples N: 1 画素 N × N のサンプル（1 から 8、既定はビューのまま、新しいビューは 1）、\n"
        "      色は線形の光で平均する\n"
        "      --slopes S[,A[,E]]: 距離の推定による斜面の陰影（強さ S 0〜1、光の向き A 度（既定 45）、高さ E "
        "度（既定 45））\n"
        "      --glow G[,W]: 集合の縁を暗くする（濃さ G 0〜1、幅 W 画素（既定 2））。0 で切る\n"
        "      （--level standard --smooth no で反復回数どおりの色。zoom は fit を使えない）\n"
        "  sequence と zoom は DIR に定義 spirelle-frames.txt を一度だけ書き、別の定義のコマは上書きしない\n"
        "      （別のズームは別のフォルダーへ）\n"
        "  spirelle-render resume DIR [--shard I/S] [--threads T] [--verbose]\n"
        "      DIR の定義のコマのうち、まだないものを描く\n"
        "  spirelle-render video DIR -o OUT.mp4|OUT.webm|OUT.apng [--fps F]\n"
        "      DIR のコマを順に動画にする（既定: DIR の定義のコマ/秒、定義がなければ 10）\n"
        "  spirelle-render sheet DIR -o OUT.bmp\n"
        "      DIR のコマを再生ダイアログが読むシートにする\n"
        "中心 --centre（--center）と定数 --julia の実部と虚部は -1e6 から 1e6 まで、幅は 1e-4900 から 1e6 まで\n"
        "メモリ: 大きなバッファーには物理メモリの半分まで、制御グループ（Slurm の --mem など）や ulimit -v, -d\n"
        "      の制限があればその残りの 4 分の 3 までを使い、収まらない上限や大きさは始める前に断る\n"
        "終了状態: 0 成功、1 処理中の失敗、2 使い方か入力の誤り、130 SIGINT、143 SIGTERM\n");
}
