#include "deep/DeepView.h"

#include "core/SequenceMath.h"
#include "core/Translate.h"

#include <algorithm>
#include <cmath>

namespace {
long double Largest(long double a, long double b) { return std::max(std::fabs(a), std::fabs(b)); }

// Pixels across the widest image a view is made for, and the bits beyond them.
constexpr int kPixelBits = 16;
constexpr int kGuardBits = 64;

// x rounded once to the precision of the view: a fresh number, so that
// whatever precision x had the result is the same.
TMpfr AtPrecision(const TMpfr& x, long double addend, mpfr_prec_t bits)
{
    TMpfr out(bits);
    const TMpfr add(64, addend);  // a long double is exact in 64 bits
    mpfr_add(out.Get(), x.Get(), add.Get(), MPFR_RNDN);
    return out;
}

bool CentreInRange(const TDeepView& d, std::string& error)
{
    if (std::fabs(d.CentreRe.ToLongDouble()) <= kMaxCentreMagnitude &&
        std::fabs(d.CentreIm.ToLongDouble()) <= kMaxCentreMagnitude)
        return true;
    error = TrText("DeepView", "中心の実部と虚部は -1e6 から 1e6 までにしてください");
    return false;
}

bool WidthInRange(long double width, std::string& error)
{
    if (std::isfinite(width) && width >= kDeepMinWidth) return true;
    error = TrText("DeepView", "幅は 1e-4900 以上の有限の数にしてください");
    return false;
}
}  // namespace

long double ViewWidth(const TView& view) { return CHypot(CSub(view.BottomRight, view.BottomLeft)); }

mpfr_prec_t CentrePrecision(long double width)
{
    static_assert(kMaxCentreMagnitude <= 0x1p20L);
    if (!(width > 0.0L) || !std::isfinite(width)) return 64 + kGuardBits;
    // The bits below the largest centre's leading one down to a pixel.
    const long double below = std::ceil(20.0L - std::log2(width)) + kPixelBits;
    return mpfr_prec_t(std::max(below, 0.0L)) + kGuardBits;
}

TDeepView DeepFromView(const TView& view, int32_t w, int32_t h)
{
    TDeepView d;
    const long double cx = static_cast<long double>(w) * 0.5L, cy = static_cast<long double>(h) * 0.5L;
    const TComplex centre = PixelToPlaneOf(view, w, h, cx, cy);
    // The corners relative to the centre pixel, from the edges (no cancellation).
    const TViewDelta delta = ViewDelta(view);
    auto offset = [&](long double px, long double py) {
        const long double X = px - cx, Y = cy - py;  // y grows downward
        return TComplex{(delta.dx.Re * X) / w + (delta.dy.Re * Y) / h, (delta.dx.Im * X) / w + (delta.dy.Im * Y) / h};
    };
    d.Offsets = TView{offset(0, h), offset(w, h), offset(0, 0)};
    const mpfr_prec_t bits = std::max<mpfr_prec_t>(CentrePrecision(ViewWidth(d.Offsets)), 64);
    d.CentreRe = TMpfr(bits, centre.Re);
    d.CentreIm = TMpfr(bits, centre.Im);
    return d;
}

namespace {
// The view of `offsets` about v's centre moved by q; false with a message
// when the width leaves the deep views' range (`out` untouched).
bool AtMovedCentre(const TDeepView& v, const TView& offsets, TComplex q, TDeepView& out, std::string& error)
{
    TDeepView d;
    d.Offsets = offsets;
    const long double width = ViewWidth(d.Offsets);
    if (!(width >= kDeepMinWidth) || !std::isfinite(width)) {
        error = TrText("DeepView", "これ以上は拡大できません（幅 1e-4900 より細かいビューは扱えません）");
        return false;
    }
    // One correctly rounded sum at the new view's precision: every program
    // that makes this view gets the same centre, and writes it as it holds it.
    const mpfr_prec_t bits = CentrePrecision(width);
    d.CentreRe = AtPrecision(v.CentreRe, q.Re, bits);
    d.CentreIm = AtPrecision(v.CentreIm, q.Im, bits);
    if (!CentreInRange(d, error)) return false;
    out = std::move(d);
    return true;
}
}  // namespace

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
    return AtMovedCentre(v, TView{displace(bl.X, bl.Y), displace(br.X, br.Y), displace(tl.X, tl.Y)},
                         PixelToPlaneOf(v.Offsets, w, h, s.X, s.Y), out, error);
}

bool DeepMovedView(const TDeepView& v, TComplex about, long double factor, TComplex shift, TDeepView& out,
                   std::string& error)
{
    auto scaled = [&](TComplex o) { return TComplex{o.Re * factor, o.Im * factor}; };
    // The point at `about` stays: the centre moves by about (1 - factor).
    const TComplex q = CAdd(TComplex{about.Re * (1.0L - factor), about.Im * (1.0L - factor)}, shift);
    return AtMovedCentre(v,
                         TView{scaled(v.Offsets.BottomLeft), scaled(v.Offsets.BottomRight), scaled(v.Offsets.TopLeft)},
                         q, out, error);
}

bool DeepFrameView(const TDeepView& v, int32_t w, int32_t h, const TSelection& s, int32_t n, int32_t k, TDeepView& out,
                   std::string& error)
{
    const TFrameSquare f = FrameSquare(w, h, s.X, s.Y, s.Size, s.Angle, n, k);
    return DeepSelectionView(v, w, h, TSelection{f.X, f.Y, f.Size, f.Angle}, out, error);
}

bool DeepCentreFromText(std::string_view re, std::string_view im, const TView& offsets, TDeepView& out,
                        std::string& error, mpfr_prec_t minBits)
{
    const long double width = ViewWidth(offsets);
    if (!WidthInRange(width, error)) return false;
    if (re.size() > kMaxCentreDigits || im.size() > kMaxCentreDigits) {
        error = Args(TrText("DeepView", "中心の桁数が多すぎます（%1 文字まで）"), kMaxCentreDigits);
        return false;
    }
    TDeepView d;
    d.Offsets = offsets;
    d.MinBits = minBits > CentrePrecision(width) ? minBits : 0;
    const mpfr_prec_t bits = ViewPrecision(d);
    d.CentreRe = TMpfr(bits);
    d.CentreIm = TMpfr(bits);
    if (!d.CentreRe.SetDecimal(re) || !d.CentreIm.SetDecimal(im)) {
        error = TrText("DeepView", "中心は有限の十進数で書いてください");
        return false;
    }
    if (!CentreInRange(d, error)) return false;
    out = std::move(d);
    return true;
}

bool DeepFromText(std::string_view re, std::string_view im, long double width, TDeepView& out, std::string& error)
{
    if (!WidthInRange(width, error)) return false;
    const TView offsets{MakeComplex(-width * 0.5L, -width * 0.5L), MakeComplex(width * 0.5L, -width * 0.5L),
                        MakeComplex(-width * 0.5L, width * 0.5L)};
    return DeepCentreFromText(re, im, offsets, out, error);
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
