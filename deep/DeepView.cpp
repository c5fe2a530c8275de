#include "deep/DeepView.h"

#include "sequence/SequenceMath.h"

#include <algorithm>
#include <cmath>

namespace {
long double Largest(long double a, long double b) { return std::max(std::fabs(a), std::fabs(b)); }

// The centre's magnitude, as a long double (large enough for a precision).
long double CentreMagnitude(const TDeepView& v)
{
    return Largest(v.CentreRe.ToLongDouble(), v.CentreIm.ToLongDouble());
}

void SetPrecisionAtLeast(TMpfr& x, mpfr_prec_t bits)
{
    if (x.Precision() < bits) x.SetPrecision(bits);
}

// x += a with no rounding: the precision grows to hold every bit of both.
void AddExactly(TMpfr& x, long double a)
{
    if (a == 0.0L) return;
    const mpfr_exp_t ea = std::ilogb(a) + 1;  // a < 2^ea
    mpfr_exp_t high = ea, low = ea - 64;
    if (!mpfr_zero_p(x.Get())) {
        const mpfr_exp_t ex = mpfr_get_exp(x.Get());
        high = std::max(high, ex);
        low = std::min(low, ex - mpfr_exp_t(x.Precision()));
    }
    SetPrecisionAtLeast(x, mpfr_prec_t(high - low + 2));
    TMpfr add(64, a);
    mpfr_add(x.Get(), x.Get(), add.Get(), MPFR_RNDN);
}
}  // namespace

long double ViewWidth(const TView& view) { return CHypot(CSub(view.BottomRight, view.BottomLeft)); }

mpfr_prec_t DeepCentrePrecision(const TDeepView& v, int32_t w)
{
    const long double pixel = ViewWidth(v.Offsets) / std::max<int32_t>(w, 1);
    if (!(pixel > 0.0L)) return 64;
    const long double bits = std::ceil(std::log2(std::max(CentreMagnitude(v), 1.0L) / pixel));
    return mpfr_prec_t(std::max(bits, 0.0L)) + 64;
}

TDeepView DeepFromView(const TView& view, int32_t w, int32_t h)
{
    TDeepView d;
    const long double cx = static_cast<long double>(w) * 0.5L, cy = static_cast<long double>(h) * 0.5L;
    const TComplex centre = PixelToPlaneOf(view, w, h, cx, cy);
    d.CentreRe = TMpfr(64, centre.Re);
    d.CentreIm = TMpfr(64, centre.Im);
    // The corners relative to the centre pixel, from the edges (no cancellation).
    const TViewDelta delta = ViewDelta(view);
    auto offset = [&](long double px, long double py) {
        const long double X = px - cx, Y = cy - py;  // y grows downward
        return TComplex{(delta.dx.Re * X) / w + (delta.dy.Re * Y) / h, (delta.dx.Im * X) / w + (delta.dy.Im * Y) / h};
    };
    d.Offsets = TView{offset(0, h), offset(w, h), offset(0, 0)};
    const mpfr_prec_t bits = DeepCentrePrecision(d, w);
    d.CentreRe.SetPrecision(std::max<mpfr_prec_t>(bits, 64));
    d.CentreIm.SetPrecision(std::max<mpfr_prec_t>(bits, 64));
    return d;
}

bool DeepSelectionView(const TDeepView& v, int32_t w, int32_t h, const TSelection& s, TDeepView& out,
                       std::string& error)
{
    const TViewDelta delta = ViewDelta(v.Offsets);
    // A pixel displacement from the square's centre as a plane displacement.
    auto displace = [&](long double px, long double py) {
        const long double X = px - s.X, Y = s.Y - py;
        return TComplex{(delta.dx.Re * X) / w + (delta.dy.Re * Y) / h, (delta.dx.Im * X) / w + (delta.dy.Im * Y) / h};
    };
    const TPointL bl = SelBottomLeft(s), br = SelBottomRight(s), tl = SelTopLeft(s);
    TDeepView d;
    d.Offsets = TView{displace(bl.X, bl.Y), displace(br.X, br.Y), displace(tl.X, tl.Y)};
    const long double width = ViewWidth(d.Offsets);
    if (!(width >= kDeepMinWidth) || !std::isfinite(width)) {
        error = "これ以上は拡大できません（幅 1e-4900 より細かいビューは扱えません）";
        return false;
    }
    const TComplex q = PixelToPlaneOf(v.Offsets, w, h, s.X, s.Y);
    d.CentreRe = v.CentreRe;
    d.CentreIm = v.CentreIm;
    const mpfr_prec_t bits = DeepCentrePrecision(d, w);
    SetPrecisionAtLeast(d.CentreRe, bits);
    SetPrecisionAtLeast(d.CentreIm, bits);
    // The sums are exact, whatever precision the centre came with, so that
    // every program that makes this view gets the same centre.
    AddExactly(d.CentreRe, q.Re);
    AddExactly(d.CentreIm, q.Im);
    out = std::move(d);
    return true;
}

bool DeepFrameView(const TDeepView& v, int32_t w, int32_t h, const TSelection& s, int32_t n, int32_t k, TDeepView& out,
                   std::string& error)
{
    const TFrameSquare f = FrameSquare(w, h, s.X, s.Y, s.Size, s.Angle, n, k);
    return DeepSelectionView(v, w, h, TSelection{f.X, f.Y, f.Size, f.Angle}, out, error);
}

bool DeepFromText(std::string_view re, std::string_view im, long double width, TDeepView& out, std::string& error)
{
    if (!(width >= kDeepMinWidth) || !std::isfinite(width)) {
        error = "幅は 1e-4900 以上の有限の数にしてください";
        return false;
    }
    if (re.size() > kMaxCentreDigits || im.size() > kMaxCentreDigits) {
        error = "中心の桁数が多すぎます（" + std::to_string(kMaxCentreDigits) + " 文字まで）";
        return false;
    }
    // Enough bits for every digit typed, and for the depth.
    const mpfr_prec_t digits = mpfr_prec_t(std::max(re.size(), im.size()) * 10 / 3 + 64);
    TDeepView d;
    d.Offsets = TView{MakeComplex(-width * 0.5L, -width * 0.5L), MakeComplex(width * 0.5L, -width * 0.5L),
                      MakeComplex(-width * 0.5L, width * 0.5L)};
    d.CentreRe = TMpfr(digits);
    d.CentreIm = TMpfr(digits);
    if (!d.CentreRe.SetDecimal(re) || !d.CentreIm.SetDecimal(im)) {
        error = "中心は有限の十進数で書いてください";
        return false;
    }
    // The text is read again at the depth's precision: "0.1" rounded to the
    // digits' bits alone lies far more than a pixel off a narrow view.
    const mpfr_prec_t bits = std::max(DeepCentrePrecision(d, 1), digits);
    d.CentreRe = TMpfr(bits);
    d.CentreIm = TMpfr(bits);
    d.CentreRe.SetDecimal(re);
    d.CentreIm.SetDecimal(im);
    out = std::move(d);
    return true;
}

long double PixelUlps(const TView& view, int32_t w)
{
    const long double pixel = ViewWidth(view) / std::max<int32_t>(w, 1);
    const long double largest =
        std::max({Largest(view.BottomLeft.Re, view.BottomLeft.Im), Largest(view.BottomRight.Re, view.BottomRight.Im),
                  Largest(view.TopLeft.Re, view.TopLeft.Im), 1e-4900L});
    return pixel / std::ldexp(1.0L, std::ilogb(largest) - 63);
}

bool PastTheWall(const TView& view, int32_t w) { return PixelUlps(view, w) < kWallUlps; }
