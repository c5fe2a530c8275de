#include "render/FrameRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "image/ImageSaving.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/FrameProgress.h"
#include "render/StopSignal.h"

QString FrameFolderOf(const std::string& output)
{
    const QString folder = Native(output);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw EUsageError(QStringLiteral("出力先 '%1' はフォルダーではありません").arg(folder));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw EUsageError(QStringLiteral("出力先のフォルダー '%1' を作れないか、書き込めません").arg(folder));
    return folder;
}

int RenderFrames(const TRenderArgs& a, int threads, const TFolderDefinition& definition, const TFrameMaker& frame,
                 const std::function<QString()>& summary)
{
    const int frames = definition.Frames;
    if (a.ShardCount > frames)
        throw EUsageError(QStringLiteral("--shard %1/%2 は 0 ≤ I < S ≤ コマ数 (%3) の「I/S」ではありません")
                              .arg(a.ShardIndex)
                              .arg(a.ShardCount)
                              .arg(frames));
    const int w = definition.View.Width, h = definition.View.Height;
    const QString folder = FrameFolderOf(a.Output);
    const QString digest = ClaimFrameFolder(folder, definition);
    const QList<QPair<QString, QString>> belongs{{QString::fromLatin1(kFrameDefinitionKey), digest}};
    const QDir dir(folder);
    int rendered = 0, skipped = 0;
    TFrameProgress progress((frames - a.ShardIndex + a.ShardCount - 1) / a.ShardCount, frames);
    for (int k = a.ShardIndex; k < frames; k += a.ShardCount) {
        if (StopSignal()) return Stopped();
        TSavedView saved;
        const std::unique_ptr<TFractalImage> image = frame(k, saved);
        const QString path = dir.filePath(FrameFileName(k));
        QElapsedTimer clock;
        clock.start();
        TMemoryReservation doneMemory;
        if (const std::optional<QImage> done = FinishedFrame(path, SavedViewText(saved), digest, w, h, &doneMemory)) {
            progress.Done(k, false,
                          QStringLiteral("コマ %1 スキップ %2 秒 sha256 %3")
                              .arg(k, 5, 10, QLatin1Char('0'))
                              .arg(Seconds(clock.elapsed()), PixelHash(*done)));
            ++skipped;
            continue;
        }
        if (!Compute(*image, threads, progress.Label(k))) return Stopped();
        TMemoryReservation memory;
        const QImage picture = image->Picture(&memory);
        image->SavePng(path, saved, belongs);
        progress.Done(k, true,
                      QStringLiteral("コマ %1 描画 %2 秒 sha256 %3")
                          .arg(k, 5, 10, QLatin1Char('0'))
                          .arg(Seconds(clock.elapsed()), PixelHash(picture)));
        ++rendered;
    }
    SayLine(QStringLiteral("完了: 新たに %1 コマ、既にあった %2 コマ").arg(rendered).arg(skipped) +
            (summary ? summary() : QString()));
    return 0;
}
