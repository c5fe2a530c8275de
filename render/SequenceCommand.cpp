#include "render/Commands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <optional>

#include "base/ImageFile.h"
#include "core/SequenceMath.h"
#include "image/FractalImage.h"
#include "image/ImageSaving.h"
#include "image/ViewDepth.h"
#include "image/ViewSize.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/FrameProgress.h"
#include "render/StopSignal.h"

int RenderSequence(const TRenderArgs& a)
{
    const int threads = a.Threads ? a.Threads : DefaultThreads();
    TSavedView source = InputView(a.Input);
    if (a.SizeW) ResizeView(source, a.SizeW, a.SizeH);
    if (!source.HasSelection)
        throw EUsageError(
            QStringLiteral("'%1' には選択範囲がありません（選択範囲のあるウインドウを PNG で保存してください）")
                .arg(Native(a.Input)));
    if (!SequencePossible(source.Width, source.Selection.Size, a.Frames))
        throw EUsageError(QStringLiteral("選択範囲の大きさが画像の幅のちょうど半分なので連続拡大できません"));
    // Every frame's view is known before the first is written.
    std::optional<TDeepView> deep;
    if (source.Deep) deep = ToUsage([&] { return DeepViewOf(source); });
    std::string error;
    if (!SequenceReachable(source.Kind, source.View, deep ? &*deep : nullptr, source.Width, source.Height,
                           source.Selection, a.Frames, error))
        throw EUsageError(Native(error));
    ApplyColoring(a, source);
    CheckView(source);
    const QString folder = Native(a.Output);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw EUsageError(QStringLiteral("出力先 '%1' はフォルダーではありません").arg(folder));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw EUsageError(QStringLiteral("出力先のフォルダー '%1' を作れないか、書き込めません").arg(folder));

    const QDir dir(folder);
    int rendered = 0, skipped = 0;
    TFrameProgress progress((a.Frames - a.ShardIndex + a.ShardCount - 1) / a.ShardCount, a.Frames);
    for (int k = a.ShardIndex; k < a.Frames; k += a.ShardCount) {
        if (StopSignal()) return Stopped();
        TSavedView frame = source;
        frame.HasSelection = false;
        TAnyView any;
        if (!SequenceFrameView(source.Kind, source.View, deep ? &*deep : nullptr, source.MaxIter, source.Width,
                               source.Height, source.Selection, a.Frames, k, any, error))
            throw EFractalError(Native(error));  // checked above: never expected
        frame.View = any.View;
        if (any.Deep) {
            frame.Deep = true;
            frame.CentreRe = any.DeepView.CentreRe.ToDecimal();
            frame.CentreIm = any.DeepView.CentreIm.ToDecimal();
            frame.MaxIter = any.MaxIter;
        }
        // A frame window takes the source's thread count, whatever computes it.
        const std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(frame);
        const TSavedView saved = image->Saved(source.Threads);
        const QString expected = SavedViewText(saved);
        const QString path = dir.filePath(FrameFileName(k));
        QElapsedTimer clock;
        clock.start();
        TMemoryReservation doneMemory;
        if (const std::optional<QImage> done =
                FinishedFrame(path, expected, source.Width, source.Height, &doneMemory)) {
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
        image->SavePng(path, saved);
        progress.Done(k, true,
                      QStringLiteral("コマ %1 描画 %2 秒 sha256 %3")
                          .arg(k, 5, 10, QLatin1Char('0'))
                          .arg(Seconds(clock.elapsed()), PixelHash(picture)));
        ++rendered;
    }
    SayLine(QStringLiteral("完了: 新たに %1 コマ、既にあった %2 コマ").arg(rendered).arg(skipped));
    return 0;
}
