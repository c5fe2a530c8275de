/*
 * Names, lists and reads the numbered PNG frames of a folder. ListFrames checks the numbering and
 * sizes of the whole set from names and headers, LoadFrame then reads one frame's pixels, and
 * FinishedFrame decides whether a file already there can stand for a frame about to be rendered.
 */
#include "render/FrameFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <map>

#include "base/ImageFile.h"
#include "base/Memory.h"
#include "image/SavedView.h"
#include "render/RenderError.h"

QString FrameFileName(int index) { return QStringLiteral("frame-%1.png").arg(index, 5, 10, QLatin1Char('0')); }

TFrameList ListFrames(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) throw EUsageError(QStringLiteral("フォルダー '%1' がありません").arg(folder));
    static const QRegularExpression name(QStringLiteral("^frame-(\\d{5})\\.png$"));
    // Keyed by number, so the walk below is in frame order whatever order the folder lists its
    // entries in.
    std::map<int, QString> found;
    for (const QString& entry : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch()) found[m.captured(1).toInt()] = dir.filePath(entry);
    }
    if (found.empty())
        throw EUsageError(QStringLiteral("フォルダー '%1' にコマ（frame-00000.png …）がありません").arg(folder));
    TFrameList list;
    int expected = 0;
    for (const auto& [index, path] : found) {
        // With frames 0, 1 and 3, index 3 meets an expected 2 and the message names
        // frame-00002.png. A set starting at 1 fails in the same way for frame 0.
        if (index != expected)
            throw EUsageError(
                QStringLiteral("フォルダー '%1' にコマ %2 がありません").arg(folder, FrameFileName(expected)));
        ++expected;
        // The header only: the pixels are read one frame at a time later.
        QImageReader reader(path, "png");
        const QSize size = reader.size();
        if (!size.isValid()) throw EUsageError(QStringLiteral("コマ '%1' は PNG として読めません").arg(path));
        // The first frame sets the size the others must match.
        if (list.Files.isEmpty()) list.Size = size;
        else if (size != list.Size)
            throw EUsageError(QStringLiteral("コマの大きさが揃っていません: '%1' は %2 × %3、最初のコマは %4 × %5")
                                  .arg(path)
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(list.Size.width())
                                  .arg(list.Size.height()));
        list.Files.push_back(path);
    }
    return list;
}

QImage LoadFrame(const QString& path, TMemoryReservation* memory)
{
    QString text;
    QImage image = LoadPng(path, QString::fromLatin1(kSavedViewKey), text, memory);
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

std::optional<QImage> FinishedFrame(const QString& path, const QString& expected, int w, int h,
                                    TMemoryReservation* memory)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QString text;
    QImage image;
    // A file that cannot be read, such as one cut short, counts as unfinished instead of ending
    // the run.
    if (!ErrorOf([&] { image = LoadPng(path, QString::fromLatin1(kSavedViewKey), text, memory); }).isEmpty())
        return std::nullopt;
    // The text must match exactly, so a frame left by a run with a different view text is rendered
    // again.
    if (text != expected || image.width() != w || image.height() != h) return std::nullopt;
    return image;
}
