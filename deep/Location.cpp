/*
 * Turns magnifications and pixel positions into display text. Both PointText overloads take the
 * number of decimals from the pixel spacing, print each part with FixedText and join them with
 * ComplexText; the deep one first adds the pixel's offset to the centre in MPFR. ShortPointText
 * works on such finished text, splitting it into its two parts again to shorten them.
 */
#include "deep/Location.h"

#include "core/Translate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
// "-0.000" and "-0" read as a sign that is not there.
std::string WithoutNegativeZero(std::string text)
{
    // A small negative can round to nothing but zeros: -0.0004 at 3 decimals prints "-0.000" and
    // loses its sign here, while "-0.001" has a 1 and keeps it.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// "-0.123456789012…345678" from "-0.123456789012…(more)…345678".
std::string ShortPart(const std::string& part, size_t point, size_t head, size_t tail)
{
    return part.substr(0, point + 1 + head) + "…" + part.substr(part.size() - tail);
}

long double Spacing(const TView& view, int32_t w) { return ViewWidth(view) / std::max<int32_t>(w, 1); }
}  // namespace

long double Magnification(long double homeWidth, long double width) { return width > 0.0L ? homeWidth / width : 0.0L; }

std::string MagnificationText(long double magnification)
{
    char text[64];
    // Written as a negated comparison so that NaN fails it too.
    if (!(magnification > 0.0L) || !std::isfinite(magnification)) return "?";
    if (magnification < 9999.5L) {
        // Three significant digits, never in exponent form.
        const int digits = magnification < 1.0L ? 3 : std::max(0, 2 - int(std::floor(std::log10(magnification))));
        std::snprintf(text, sizeof text, "%.*Lf", digits, magnification);
        std::string s = text;
        // Only zeros after a point may go; without this test "100" would shrink to "1".
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s;
    }
    std::snprintf(text, sizeof text, "10^%.1Lf", std::log10(magnification));
    return text;
}

int DecimalsApart(long double spacing)
{
    if (!(spacing > 0.0L) || !std::isfinite(spacing)) return 0;
    // A spacing of 0.003 gives floor(2.52) + 1 = 3 decimals, whose last digit, 0.001, is finer
    // than the spacing.
    return std::max(0, int(std::floor(-std::log10(spacing))) + 1);
}

std::string FixedText(long double value, int decimals)
{
    // The first call only measures; the buffer then has one more char for the terminator, which
    // pop_back removes. A failed measurement ends as an empty text.
    const int n = std::snprintf(nullptr, 0, "%.*Lf", decimals, value);
    std::string text(size_t(std::max(n, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*Lf", decimals, value);
    text.pop_back();
    return WithoutNegativeZero(text);
}

std::string FixedText(const TMpfr& value, int decimals)
{
    char* raw = nullptr;
    if (mpfr_asprintf(&raw, "%.*RNf", decimals, value.Get()) < 0) return "?";
    // The text was allocated by MPFR, so it has to be released with mpfr_free_str.
    const std::unique_ptr<char, void (*)(char*)> text(raw, mpfr_free_str);
    return WithoutNegativeZero(text.get());
}

std::string ComplexText(const std::string& re, const std::string& im)
{
    if (!im.empty() && im[0] == '-') return re + im + "i";
    return re + "+" + im + "i";
}

std::string ShortPointText(const std::string& point)
{
    constexpr size_t kMost = 24, kHead = 12, kTail = 6;
    if (point.size() < 2 || point.back() != 'i') return point;
    const std::string body = point.substr(0, point.size() - 1);
    // The last sign separates the parts, as the real part may have a minus of its own; a sign at
    // position 0 means there is only one part.
    const size_t sign = body.find_last_of("+-");
    if (sign == std::string::npos || sign == 0) return point;
    const std::string re = body.substr(0, sign);
    const std::string im = body.substr(sign);
    const size_t rePoint = re.find('.'), imPoint = im.find('.');
    if (rePoint == std::string::npos || imPoint == std::string::npos) return point;
    const size_t decimals = re.size() - rePoint - 1;
    // One count is printed for both parts, so they must have equally many decimals. More than 24
    // also keeps the 12 head and 6 tail digits from overlapping.
    if (decimals <= kMost || im.size() - imPoint - 1 != decimals) return point;
    return Args(TrText("Location", "%1%2i（小数 %3 桁）"), ShortPart(re, rePoint, kHead, kTail),
                ShortPart(im, imPoint, kHead, kTail), decimals);
}

std::string PointText(const TView& view, int32_t w, int32_t h, long double x, long double y)
{
    const int decimals = DecimalsApart(Spacing(view, w));
    const TComplex p = PixelToPlaneOf(view, w, h, x, y);
    return ComplexText(FixedText(p.Re, decimals), FixedText(p.Im, decimals));
}

std::string PointText(const TDeepView& view, int32_t w, int32_t h, long double x, long double y)
{
    const int decimals = DecimalsApart(Spacing(view.Offsets, w));
    const TComplex offset = PixelToPlaneOf(view.Offsets, w, h, x, y);
    // Rounding the sum a few bits below the last printed digit changes no digit.
    const mpfr_prec_t bits =
        std::max(view.CentreRe.Precision(), view.CentreIm.Precision()) + mpfr_prec_t(std::ceil(decimals * 3.33)) + 64;
    auto sum = [&](const TMpfr& centre, long double d) {
        TMpfr s(bits);
        // 64 bits hold the whole significand of an 80-bit value, so the offset enters the sum
        // unrounded.
        TMpfr add(64, d);
        mpfr_add(s.Get(), centre.Get(), add.Get(), MPFR_RNDN);
        return FixedText(s, decimals);
    };
    return ComplexText(sum(view.CentreRe, offset.Re), sum(view.CentreIm, offset.Im));
}
