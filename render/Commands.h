#pragma once
// The renderer's commands. Each returns the exit status: 0 done, 1 a
// failure while working, 2 bad usage or input (nothing written), 128 + the
// signal after SIGINT or SIGTERM. Messages go to standard error.

#include "base/Memory.h"
#include "image/FolderDefinition.h"
#include "render/RenderArgs.h"
#include "video/VideoEncoder.h"

// Needs a QCoreApplication: the band threads report through its event loop.
int RunRenderCommand(const TRenderArgs& args);

// The commands, one file each; RunRenderCommand turns their errors into
// messages and exit statuses.
int RenderImage(const TRenderArgs& args);     // ImageCommand.cpp
int RenderSequence(const TRenderArgs& args);  // SequenceCommand.cpp
int RenderZoom(const TRenderArgs& args);      // ZoomCommand.cpp
int AssembleVideo(const TRenderArgs& args);   // VideoCommand.cpp
int BuildSheet(const TRenderArgs& args);      // SheetCommand.cpp
int ResumeFrames(const TRenderArgs& args);    // ResumeCommand.cpp

// The frames of a folder's definition into a.Output, the shard a.ShardIndex
// of a.ShardCount: what sequence and zoom do once they know their frames,
// and what resume does with the definition a folder holds.
int RenderSequenceFrames(const TRenderArgs& args, const TFolderDefinition& definition);  // SequenceCommand.cpp
int RenderZoomFrames(const TRenderArgs& args, const TFolderDefinition& definition);      // ZoomCommand.cpp

// A video's format from its file name's suffix (.mp4, .webm, else APNG),
// and the encoder's memory for frames of w x h, or a failure that says so.
TVideoFormat VideoFormatOf(const std::string& fileName);
TMemoryReservation EncoderReservation(TVideoFormat format, int w, int h);
