#pragma once
// What the renderer's commands share: names from the command line, the
// checks of a view and an output file, and the loop that computes an image
// while reporting progress and hearing the stop signals.

#include <QString>
#include <string>
#include <vector>

#include "base/Error.h"
#include "image/FractalImage.h"
#include "image/SavedView.h"
#include "render/RenderArgs.h"
#include "render/RenderError.h"

// A name from the command line, in the system's file name encoding.
QString Native(const std::string& s);

// The machine's cores, within the renderer's thread range.
int DefaultThreads();

// Milliseconds as seconds with three decimals.
QString Seconds(qint64 ms);

// The limits of an image's rounds, "65535 → 131070 → 262140".
QString RoundsText(const std::vector<int32_t>& rounds);

// The view of an input PNG; a file that carries none is bad input.
TSavedView InputView(const std::string& fileName);

// What `make` returns, its failure being bad input.
template <typename F>
auto ToUsage(F make)
{
    try {
        return make();
    } catch (const EFractalError& e) {
        throw EUsageError(e.Message());
    }
}

// A view that 80-bit corners cannot hold (a width below what the centre's
// digits resolve) is refused, as a saved view with such corners would be.
void CheckView(const TSavedView& view);

// The output file's folder exists and is writable, and the name is no folder.
void CheckOutputFile(const std::string& fileName);

// Computes the image's values; false when a stop signal ended it early.
// A deep image's reference orbit comes first, on this thread; with the
// limit that finds itself, further runs follow until it settles.
bool Compute(TFractalImage& image, int threads, const QString& label);

// The colouring options and the samples over the view's own.
void ApplyColoring(const TRenderArgs& a, TSavedView& view);

// Says that a signal stopped the work; the exit status for it.
int Stopped();
