#pragma once
// The renderer's commands. Each returns the exit status: 0 done, 1 a
// failure while working, 2 bad usage or input (nothing written), 128 + the
// signal after SIGINT or SIGTERM. Messages go to standard error.

#include "render/RenderArgs.h"

// Needs a QCoreApplication: the band threads report through its event loop.
int RunRenderCommand(const TRenderArgs& args);
