#pragma once
// The view of a deep window: its centre in MPFR and its three corners as
// 80-bit offsets from that centre. Every view made from another (the zoom
// of a turned square, a sequence frame) moves the centre exactly and keeps
// the offsets small, so no digit of the centre is ever lost. Qt-free.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Selection.h"
#include "core/View.h"
#include "deep/Mpfr.h"

struct TDeepView {
    TMpfr CentreRe{64};
    TMpfr CentreIm{64};
    TView Offsets{};  // the corners minus the centre
    // At least this many bits for the centre and the reference orbit (0:
    // what the width gives). The frames of a zoom all keep the deepest
    // frame's, so that they share one orbit and each computes alone the same.
    mpfr_prec_t MinBits = 0;
};

// The narrowest view the offsets hold with room for the perturbation's
// squares and merged steps: about 1e-4900 across.
inline constexpr long double kDeepMinWidth = 1e-4900L;
// Digits beyond these would describe detail no view can show.
inline constexpr size_t kMaxCentreDigits = 6000;

// The distance from the bottom-left to the bottom-right corner.
long double ViewWidth(const TView& view);

// The largest magnitude of a centre's real or imaginary part, the widest
// view and the largest part of a Julia constant: one range for every way
// a view comes in (the dialogs, the renderer's options, a view text).
inline constexpr long double kMaxCentreMagnitude = 1e6L;
inline constexpr long double kMaxViewWidth = 1e6L;
inline constexpr long double kMaxJuliaMagnitude = 1e6L;

// The bits a deep view's centre is kept with. They follow from the view's
// width alone (never from how long a text was or what a sum needed), so
// that a view read and written again gives the same text: enough to tell
// apart the pixels of an image 65536 wide at the largest centre, and 64 more.
mpfr_prec_t CentrePrecision(long double width);

// The bits a view's centre and reference orbit are kept with.
inline mpfr_prec_t ViewPrecision(const TDeepView& v)
{
    return std::max(CentrePrecision(ViewWidth(v.Offsets)), v.MinBits);
}

// A view with these offsets around a centre given as decimal text, read at
// CentrePrecision (or minBits, if more). False with a Japanese message when a part is not a finite
// decimal, has more than kMaxCentreDigits characters or lies beyond
// kMaxCentreMagnitude, or the width is out of range.
bool DeepCentreFromText(std::string_view re, std::string_view im, const TView& offsets, TDeepView& out,
                        std::string& error, mpfr_prec_t minBits = 0);

// An 80-bit view as a deep one: the centre is the view's centre pixel's
// point (exact in MPFR), the offsets are the corners relative to it.
TDeepView DeepFromView(const TView& view, int32_t w, int32_t h);

// The view a selection square of a w x h image of `v` opens: the centre
// moves to the square's centre, the corners are the square's corners
// relative to it. False with a Japanese message (UTF-8) when the new view
// would be narrower than kDeepMinWidth; `out` is then untouched.
bool DeepSelectionView(const TDeepView& v, int32_t w, int32_t h, const TSelection& s, TDeepView& out,
                       std::string& error);

// The view of `v` scaled by `factor` about the point at offset `about` from
// its centre (factor < 1 zooms in; that point stays where it is), then moved
// by `shift` in the plane: the offsets scale, the centre moves exactly. False
// with a Japanese message when the width leaves the deep views' range.
bool DeepMovedView(const TDeepView& v, TComplex about, long double factor, TComplex shift, TDeepView& out,
                   std::string& error);

// Frame k of n of a sequence from a w x h image of `v` with the selection
// `s`: the frame's square opened as the zoom opens a selection.
bool DeepFrameView(const TDeepView& v, int32_t w, int32_t h, const TSelection& s, int32_t n, int32_t k, TDeepView& out,
                   std::string& error);

// A centred, unturned square of side `width` around a centre typed as
// decimal text of any length. False with a Japanese message when the text
// is not a finite decimal or the width is out of range.
bool DeepFromText(std::string_view re, std::string_view im, long double width, TDeepView& out, std::string& error);

// Whether an 80-bit view of w pixels across is too narrow for 80-bit
// coordinates: its pixel spacing is below kWallUlps units in the last place
// of its largest coordinate.
inline constexpr long double kWallUlps = 1024.0L;
bool PastTheWall(const TView& view, int32_t w);
// The pixel spacing of an 80-bit view w pixels across, in units in the last
// place of its largest coordinate.
long double PixelUlps(const TView& view, int32_t w);
// Below this spacing an 80-bit image is no longer faithful: on views with
// detail at every depth, 0.1 to 6 % of the pixels take another count than
// the true orbit of their point, ten times more with every tenth of width.
inline constexpr long double kFaithfulUlps = 0x1p24L;
inline bool BeyondFaithful80(const TView& view, int32_t w) { return PixelUlps(view, w) < kFaithfulUlps; }
