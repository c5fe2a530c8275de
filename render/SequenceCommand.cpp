/*
 * Renders the frames of a sequence that closes in on the selection of a saved view. RenderSequence
 * turns the command line into a folder definition; RenderSequenceFrames works from such a
 * definition, which is also how a resumed folder enters. The checks that can refuse the job come
 * first, then RenderFrames gets a callback that builds frame k's image from the source view.
 */
#include "render/Commands.h"

#include <optional>

#include "core/SequenceMath.h"
#include "image/DeepJobBudget.h"
#include "image/FractalImage.h"
#include "image/KindThreads.h"
#include "image/ImageSaving.h"
#include "image/ViewDepth.h"
#include "image/ViewSize.h"
#include "render/Compute.h"
#include "render/FrameRun.h"
#include "base/Translation.h"

int RenderSequence(const TRenderArgs& a)
{
    TSavedView source = InputView(a.Input);
    // Size and colouring options go into the view before it becomes the definition, so a resumed
    // folder has them without their being typed again.
    if (a.SizeW) ResizeView(source, a.SizeW, a.SizeH);
    ApplyColoring(a, source);
    TFolderDefinition definition;
    definition.Command = TFolderCommand::Sequence;
    definition.Frames = a.Frames;
    definition.Fps = kDefaultVideoFps;
    definition.View = source;
    return RenderSequenceFrames(a, definition);
}

int RenderSequenceFrames(const TRenderArgs& a, const TFolderDefinition& definition)
{
    const int threads = a.Threads ? a.Threads : DefaultThreads();
    const TSavedView& source = definition.View;
    const int32_t frames = definition.Frames;
    if (!source.HasSelection)
        throw EUsageError(
            Tr("SequenceCommand", "'%1' には選択範囲がありません（選択範囲のあるウインドウを PNG で保存してください）")
                .arg(Native(a.Input)));
    // The refused case, as the message says, is a selection exactly half the image's width, such
    // as 100 pixels of 200.
    if (!SequencePossible(source.Width, source.Selection.Size, frames))
        throw EUsageError(Tr("SequenceCommand", "選択範囲の大きさが画像の幅のちょうど半分なので連続拡大できません"));
    // Every frame's view is known before the first is written.
    std::optional<TDeepView> deep;
    if (source.Deep) deep = ToUsage([&] { return DeepViewOf(source); });
    std::string error;
    if (!SequenceReachable(source.Kind, source.View, deep ? &*deep : nullptr, source.Width, source.Height,
                           source.Selection, frames, error))
        throw EUsageError(Native(error));
    CheckView(source);
    // The deepest frame, the last, must fit before the first is computed.
    TAnyView last;
    SequenceFrameView(source.Kind, source.View, deep ? &*deep : nullptr, source.MaxIter, source.Width, source.Height,
                      source.Selection, frames, frames - 1, last, error);
    // The iteration limit counts towards the memory only when the last frame is deep; otherwise 0
    // is passed.
    if (const QString refusal = FrameMemoryRefusal(source.Width, source.Height, last.Deep ? last.MaxIter : 0,
                                                   IsJuliaKind(source.Kind), source.Coloring.Smooth, source.Samples);
        !refusal.isEmpty())
        throw EUsageError(refusal);
    return RenderFrames(a, threads, definition, [&](int k, TSavedView& saved) {
        // Each frame starts as a full copy of the source, so size, colouring and samples carry
        // over; the selection is dropped and the view replaced below.
        TSavedView frame = source;
        frame.HasSelection = false;
        TAnyView any;
        std::string why;
        if (!SequenceFrameView(source.Kind, source.View, deep ? &*deep : nullptr, source.MaxIter, source.Width,
                               source.Height, source.Selection, frames, k, any, why))
            throw EFractalError(Native(why));  // checked above: never expected
        frame.View = any.View;
        if (any.Deep) {
            frame.Deep = true;
            frame.CentreRe = any.DeepView.CentreRe.ToDecimal();
            frame.CentreIm = any.DeepView.CentreIm.ToDecimal();
            // The precision the frame's own view gives, as a frame window holds it.
            frame.CentreBits = int32_t(any.DeepView.MinBits);
            frame.MaxIter = any.MaxIter;
        }
        // A frame window takes the source's thread count, whatever computes it.
        std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(frame);
        saved = image->Saved(source.Threads);
        return image;
    });
}
