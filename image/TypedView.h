#pragma once
// A view typed as a centre and a width: an unturned square, an 80-bit view
// where 80 bits tell its pixels apart and a deep one past that wall, built
// from the typed digits. Shared by the renderer and the go-to dialog. Qt-free.

#include <string>
#include <string_view>

#include "image/SavedView.h"

// `out` gets the kind, a w x h image (its pixels square, `width` the
// horizontal span) and the view with its limit (a
// deep one with the deep colours and the limit that finds itself);
// `centre` is the typed text read to 80 bits. False with a Japanese message
// (UTF-8) when the view cannot be made (a width below what deep views hold).
bool TypedView(TViewKind kind, std::string_view re, std::string_view im, TComplex centre, long double width, int32_t w,
               int32_t h, TSavedView& out, std::string& error);
inline bool TypedView(TViewKind kind, std::string_view re, std::string_view im, TComplex centre, long double width,
                      int32_t size, TSavedView& out, std::string& error)
{
    return TypedView(kind, re, im, centre, width, size, size, out, error);
}
