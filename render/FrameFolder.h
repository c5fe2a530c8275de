#pragma once
// The frames of a sequence in a folder: DIR/frame-00000.png, frame-00001.png, …

#include <QImage>
#include <optional>
#include <QSize>
#include <QString>
#include <QStringList>

#include "image/FolderDefinition.h"

class TMemoryReservation;

// "frame-00042.png".
QString FrameFileName(int index);

// The frame files of a folder in order, all of one size. Throws EUsageError
// with a Japanese message when the folder is missing, holds no frames,
// misses one between the first and the last, or mixes sizes; in a folder
// that knows its definition, also when a frame of it is missing or a frame
// belongs to another.
struct TFrameList {
    QStringList Files;  // full paths, frame 0 first
    QSize Size;
};
TFrameList ListFrames(const QString& folder);

// The definition a folder holds, or nothing when it holds none. Throws
// EUsageError when its file cannot be read or is damaged.
std::optional<TFolderDefinition> FolderDefinitionOf(const QString& folder);

// The digest a frame of this definition carries under kFrameDefinitionKey.
QString DefinitionDigest(const TFolderDefinition& definition);

// Makes `folder` the home of this definition's frames, or checks that it
// is: its definition file is written once (the first of any number of
// shards to get there wins), and a folder that holds another definition,
// or a frame file of another, is refused (EUsageError, naming the first
// difference) before anything is written. The digest its frames carry.
QString ClaimFrameFolder(const QString& folder, const TFolderDefinition& definition);

// The view a frame file of this definition carries; nothing for a missing,
// damaged or foreign one.
std::optional<TSavedView> FrameViewOf(const QString& path, const QString& digest);

// A frame's pixels as RGB32, their share of the budget going to `memory`.
// Throws EFractalError.
QImage LoadFrame(const QString& path, TMemoryReservation* memory);

// A frame file's pixels when it is complete and carries the expected view
// text, digest and size: a frame a stopped or earlier run already finished.
// A file there that belongs to another definition is never to be replaced:
// EUsageError.
std::optional<QImage> FinishedFrame(const QString& path, const QString& expected, const QString& digest, int w, int h,
                                    TMemoryReservation* memory);
