/*
 * Takes one shard's frames through the same steps: have the caller's maker build frame k and its
 * view, then keep the finished file, copy the previous frame or compute and save a new one. The
 * folder is claimed for the definition first, and the digest from that goes into each saved frame.
 * Since finished frames are recognised by their content, a stopped run can be repeated and takes
 * up where it left off.
 */
#include "render/FrameRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "image/ImageSaving.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/FrameProgress.h"
#include "render/StopSignal.h"
#include "base/Translation.h"

QString FrameFolderOf(const std::string& output)
{
    const QString folder = Native(output);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw EUsageError(Tr("FrameRun", "出力先 '%1' はフォルダーではありません").arg(folder));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw EUsageError(Tr("FrameRun", "出力先のフォルダー '%1' を作れないか、書き込めません").arg(folder));
    return folder;
}

QString FrameLine(const TRenderArgs& a, int k, const QString& what, qint64 ms, const QImage& picture)
{
    QString line = Tr("FrameRun", "コマ %1 %2 %3 秒").arg(k, 5, 10, QLatin1Char('0')).arg(what, Seconds(ms));
    // Hashing goes over all the pixels, so it is done only when asked for.
    if (a.Verbose) line += QStringLiteral(" sha256 ") + PixelHash(picture);
    return line;
}

namespace {
// Copies `from` to `to` under a temporary name, renamed once complete.
bool CopyFrame(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    // QFile::copy and QFile::rename both refuse to overwrite, so a leftover ".part" and the old
    // target have to be removed first.
    QFile::remove(part);
    if (!QFile::copy(from, part)) return false;
    QFile::remove(to);
    if (QFile::rename(part, to)) return true;
    QFile::remove(part);
    return false;
}
}  // namespace

int RenderFrames(const TRenderArgs& a, int threads, const TFolderDefinition& definition, const TFrameMaker& frame,
                 const std::function<QString()>& summary)
{
    const int frames = definition.Frames;
    // With more shards than frames, some shards would have nothing to do.
    if (a.ShardCount > frames)
        throw EUsageError(Tr("FrameRun", "--shard %1/%2 は 0 ≤ I < S ≤ コマ数 (%3) の「I/S」ではありません")
                              .arg(a.ShardIndex)
                              .arg(a.ShardCount)
                              .arg(frames));
    const int w = definition.View.Width, h = definition.View.Height;
    const QString folder = FrameFolderOf(a.Output);
    const QString digest = ClaimFrameFolder(folder, definition);
    const QList<QPair<QString, QString>> belongs{{QString::fromLatin1(kFrameDefinitionKey), digest}};
    const QDir dir(folder);
    int rendered = 0, skipped = 0;
    // Rounded up: of 10 frames, shard 1 of 4 gets (10 - 1 + 4 - 1) / 4 = 3, namely frames 1, 5 and
    // 9.
    TFrameProgress progress((frames - a.ShardIndex + a.ShardCount - 1) / a.ShardCount);
    // The last frame this run has finished or found, and its view.
    QString lastPath, lastView;
    for (int k = a.ShardIndex; k < frames; k += a.ShardCount) {
        if (StopSignal()) return Stopped();
        TSavedView saved;
        // The maker also fills in `saved`, and its text is needed to recognise a finished frame,
        // so the image is built before it is known whether it must be computed.
        const std::unique_ptr<TFractalImage> image = frame(k, saved);
        const QString path = dir.filePath(FrameFileName(k));
        const QString viewText = SavedViewText(saved);
        QElapsedTimer clock;
        clock.start();
        TMemoryReservation doneMemory;
        if (const std::optional<QImage> done = FinishedFrame(path, viewText, digest, w, h, &doneMemory)) {
            progress.Done(false, FrameLine(a, k, Tr("FrameRun", "スキップ"), clock.elapsed(), *done));
            ++skipped;
            lastPath = path;
            lastView = viewText;
            continue;
        }
        // Equal view text means an equal picture, as where a sequence stands still, so the
        // previous file is copied. It already carries the right digest and view.
        if (viewText == lastView && CopyFrame(lastPath, path)) {
            TMemoryReservation memory;
            // The copy is read back and held to the same test as a finished frame; if it fails,
            // the frame is computed after all.
            const std::optional<QImage> copied = FinishedFrame(path, viewText, digest, w, h, &memory);
            if (copied) {
                progress.Done(true, FrameLine(a, k, Tr("FrameRun", "複製"), clock.elapsed(), *copied));
                ++rendered;
                continue;
            }
        }
        // A stop returns before SavePng, so the unfinished image never reaches the folder.
        if (!Compute(*image, threads, progress.Label())) return Stopped();
        TMemoryReservation memory;
        const QImage picture = image->Picture(&memory);
        image->SavePng(path, saved, belongs);
        progress.Done(true, FrameLine(a, k, Tr("FrameRun", "描画"), clock.elapsed(), picture));
        ++rendered;
        // The next frame may copy this file, so it is remembered only after it has been saved.
        lastPath = path;
        lastView = viewText;
    }
    SayLine(Tr("FrameRun", "完了: 新たに %1 コマ、既にあった %2 コマ").arg(rendered).arg(skipped) +
            (summary ? summary() : QString()));
    return 0;
}
