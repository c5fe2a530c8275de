#pragma once
// The frames of a sequence in a folder: DIR/frame-00000.png, frame-00001.png, …

#include <QImage>
#include <optional>
#include <QSize>
#include <QString>
#include <QStringList>

class TMemoryReservation;

// "frame-00042.png".
QString FrameFileName(int index);

// The frame files of a folder in order, all of one size. Throws EUsageError
// with a Japanese message when the folder is missing, holds no frames,
// misses one between the first and the last, or mixes sizes.
struct TFrameList {
    QStringList Files;  // full paths, frame 0 first
    QSize Size;
};
TFrameList ListFrames(const QString& folder);

// A frame's pixels as RGB32, their share of the budget going to `memory`.
// Throws EFractalError.
QImage LoadFrame(const QString& path, TMemoryReservation* memory);

// A frame file's pixels when it is complete and carries the expected view
// text and size: a frame a stopped or earlier run already finished.
std::optional<QImage> FinishedFrame(const QString& path, const QString& expected, int w, int h,
                                    TMemoryReservation* memory);
