#pragma once
// The renderer's commands. Each returns the exit status: 0 done, 1 a
// failure while working, 2 bad usage or input (nothing written), 128 + the
// signal after SIGINT or SIGTERM. Messages go to standard error.

#include "render/RenderArgs.h"

// Needs a QCoreApplication: the band threads report through its event loop.
int RunRenderCommand(const TRenderArgs& args);

// The commands, one file each; RunRenderCommand turns their errors into
// messages and exit statuses.
int RenderImage(const TRenderArgs& args);     // ImageCommand.cpp
int RenderSequence(const TRenderArgs& args);  // SequenceCommand.cpp
int RenderZoom(const TRenderArgs& args);      // ZoomCommand.cpp
int AssembleVideo(const TRenderArgs& args);   // VideoCommand.cpp
int BuildSheet(const TRenderArgs& args);      // SheetCommand.cpp
