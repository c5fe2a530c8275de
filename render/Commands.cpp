/*
 * Runs the one command the parsed arguments name and turns its outcome into an exit status. A
 * command's own return value passes through unchanged; what it throws ends here as one message on
 * standard error and status 1 or 2.
 */
#include "render/Commands.h"

#include <cstdio>
#include <new>

#include "render/Console.h"
#include "render/RenderError.h"
#include "base/Translation.h"

int RunRenderCommand(const TRenderArgs& a)
{
    try {
        switch (a.Command) {
        case TRenderCommand::Image: return RenderImage(a);
        case TRenderCommand::Sequence: return RenderSequence(a);
        case TRenderCommand::Zoom: return RenderZoom(a);
        case TRenderCommand::Video: return AssembleVideo(a);
        case TRenderCommand::Sheet: return BuildSheet(a);
        case TRenderCommand::Resume: return ResumeFrames(a);
        case TRenderCommand::Help: std::fputs(RenderUsage().c_str(), stdout); return 0;
        }
    } catch (const EUsageError& e) {
        SayError(e.Message());
        return 2;
    } catch (const EFractalError& e) {
        SayError(e.Message());
        return 1;
    } catch (const std::bad_alloc&) {
        // An allocation that fails on this thread ends as an ordinary failure with a message, not
        // as a terminated process.
        SayError(Tr("Commands", "メモリが足りません"));
        return 1;
    }
    return 0;
}
