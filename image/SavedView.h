#pragma once
// A fractal window's state as text, carried in the PNG it saves, so that
// the same image can be computed again bit for bit. Qt-free.
//
// Format, version 1: these lines, in this order, each ended by "\n".
//
//   Spirelle view 1
//   kind TfrmJulia2                      one of the six window classes
//   size 200 200                         image width and height, 1 to 4096
//   threads 4                            1 to 64
//   bottom-left <re> <im>                the three view corners
//   bottom-right <re> <im>
//   top-left <re> <im>
//   julia <re> <im>                      the Julia constant (0 0 for Mandelbrot)
//   red <mask> <shape> <reverse> <lower> <upper> <freq>
//   green <mask> <shape> <reverse> <lower> <upper> <freq>
//   blue <mask> <shape> <reverse> <lower> <upper> <freq>
//   max-iter 513                         for information: it follows from the view
//
// Version 2 ("Spirelle view 2") is written when the window has a selection
// square, and adds one line after "julia":
//
//   selection <x> <y> <size> <angle>     centre and size in pixels (y downward),
//                                        angle in radians, size above 0
//
// Fields are separated by one space. Integers are decimal. A plane value is
// the 80-bit extended value in hexadecimal floating point without "0x"
// (mantissa digits, "p", binary exponent: "-8.ccccccccccccccdp-2"), which
// keeps every bit, the sign of zero and values below the normal range. A
// colour mask is 0x00BBGGRR in decimal, 0 to 16777215; shape 1 to 6;
// reverse 0 or 1; lower, upper and freq any 32-bit integer. Corners and the
// constant are finite, and the three corners span a parallelogram. The
// selection's four values are plane-value texts too, finite.
//
// Version 3 ("Spirelle view 3") is a deep view: a centre with all its digits
// and the corners as offsets from it. After "threads" comes
//
//   centre <re> <im>                     decimal text, up to 6000 characters each
//
// then the corners (offsets from the centre) and "julia" as in version 1, a
// line "selection none" or "selection <x> <y> <size> <angle>", the channels,
// and "max-iter", which here is the limit to compute with (1 to 2147483646).
//
// Version 4 ("Spirelle view 4") is written when the colours come from more
// than the whole counts and the standard level. Its lines are those of
// version 3 for a deep view and of version 3 without "centre" for an 80-bit
// one ("selection" always present), with two more before "max-iter":
//
//   level standard | level fit <low> <high> | level cycle <period> [<offset> <phase>]
//                                        fit: quantiles, 0 <= low < high <= 1;
//                                        cycle: period above 0, at most 1e6,
//                                        the offset 0 to 1e10 added to the
//                                        count, the phase 0 <= phase < 1 in
//                                        turns (both written unless both 0)
//   smooth 0 | 1                         the smooth count for the escape count
//
// Numbers in "level" are decimal texts that read back as the same double.
// A deep view of version 4 may carry one more line after "centre":
//
//   centre-bits <n>                      the centre and its reference orbit
//                                        keep at least n bits (64 to 20000),
//                                        the frames of a zoom sharing the
//                                        deepest frame's
//
// Colours shaded by the distance estimate carry, after "smooth",
//
//   shading <slopes> <angle> <elevation> <strength> <glow> <glow-strength> <glow-width>
//                                        slopes and glow 0 or 1; angle -360 to
//                                        360 and elevation 0 to 90 degrees;
//                                        strengths 0 to 1; width in pixels
//
// A view of several samples a pixel carries, after those,
//
//   samples <n>                          n x n samples a pixel, 2 to 8, on a
//                                        fixed pattern about each pixel's point,
//                                        their colours averaged in linear light
//
// and a deep view whose limit found itself one more line before "max-iter":
//
//   rounds <l1> <l2> ... <lk>            the limits it was computed with, one
//                                        round carrying on the pixels the
//                                        one before left at its limit: 2 to
//                                        32 rising limits, lk = max-iter. A
//                                        round runs only while pixels are
//                                        left at the one before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorChannel.h"
#include "core/ColorLevel.h"
#include "core/ComplexType.h"
#include "core/Selection.h"
#include "core/View.h"

enum class TViewKind { Manderu, Manderu2, Manderu3, Julia, Julia2, Julia3 };

struct TSavedView {
    TViewKind Kind = TViewKind::Manderu;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Threads = 1;
    TView View{};
    TComplex JuliaC{0.0L, 0.0L};
    TColorChannel Red = kDefaultRed;
    TColorChannel Green = kDefaultGreen;
    TColorChannel Blue = kDefaultBlue;
    int32_t MaxIter = 0;
    bool HasSelection = false;
    TSelection Selection{-1.0L, -1.0L, -1.0L, 0.0L};
    // A deep view: View holds the corners as offsets from this centre, and
    // MaxIter is the limit to use.
    bool Deep = false;
    std::string CentreRe;
    std::string CentreIm;
    int32_t CentreBits = 0;  // 0: what the width gives
    TColoring Coloring;
    // Samples a pixel: Samples x Samples (1 to kMaxSamples).
    int32_t Samples = 1;
    // A deep view computed in rounds: their limits, the last = MaxIter;
    // empty for one computed at MaxIter alone.
    std::vector<int32_t> Rounds;
    // Not in the text: a typed deep view's limit finds itself from MaxIter on.
    bool AutoLimit = false;
};

inline constexpr int32_t kMaxDeepIter = 2147483646;
inline constexpr size_t kMaxLimitRounds = 32;
inline constexpr int32_t kMaxSamples = 8;
inline constexpr size_t kMaxCentreText = 6000;
// Past what the narrowest deep view's centre needs (about 16 380 bits).
inline constexpr int32_t kMaxCentreBits = 20000;

inline constexpr int32_t kMaxSavedSide = 4096;
inline constexpr int32_t kMaxSavedThreads = 64;
// The PNG text key the view is stored under.
inline constexpr const char* kSavedViewKey = "Spirelle-View";

// The class name of a kind ("TfrmJulia2"), and back.
const char* ViewKindName(TViewKind kind);
bool ViewKindFromName(std::string_view name, TViewKind& kind);

std::string WriteSavedView(const TSavedView& view);

// Parses a view. False with a Japanese message (UTF-8) in `error` when the
// text is not a complete, valid view; `view` is then untouched.
bool ParseSavedView(std::string_view text, TSavedView& view, std::string& error);

// A plane value's exact text, and back (false for anything else, including
// a value that is not finite).
std::string ExactText(long double value);
bool ParseExact(std::string_view text, long double& value);
