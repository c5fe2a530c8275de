#pragma once
// The frames of a sequence or a zoom written into a folder: frames k =
// first, first + step, … each skipped when a finished file carries its view
// (a stopped run is started again), else computed and written under a
// temporary name; one line per frame. A frame whose view is the one
// before it (a zoom's held end) is a copy of that frame's file.

#include <functional>
#include <memory>
#include <string>

#include "image/FolderDefinition.h"
#include "image/FractalImage.h"
#include "render/RenderArgs.h"

// "コマ 00081 描画 0.52 秒": frame k's line, with its pixels' hash when
// a.Verbose asks for it.
QString FrameLine(const TRenderArgs& a, int k, const QString& what, qint64 ms, const QImage& picture);

// Frame k's image, ready to compute, and the view its file carries.
using TFrameMaker = std::function<std::unique_ptr<TFractalImage>(int k, TSavedView& saved)>;

// The output folder, made when missing; bad usage when it cannot be.
QString FrameFolderOf(const std::string& output);

// The frames of the shard a.ShardIndex / a.ShardCount of the definition's
// into the folder a.Output, which is claimed for the definition first (a
// folder holding other frames is refused before anything is written).
// `summary` follows the closing line's counts. The exit status.
int RenderFrames(const TRenderArgs& a, int threads, const TFolderDefinition& definition, const TFrameMaker& frame,
                 const std::function<QString()>& summary = {});
