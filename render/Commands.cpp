#include "render/Commands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "base/ImageFile.h"
#include "image/FractalImage.h"
#include "image/DeepJobBudget.h"
#include "image/ImageSaving.h"
#include "image/TypedView.h"
#include "image/ViewDepth.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/RenderError.h"
#include "render/StopSignal.h"
#include "core/SequenceMath.h"
#include "video/VideoEncoder.h"

namespace {
// A name from the command line, in the system's file name encoding.
QString Native(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

int DefaultThreads() { return std::clamp(QThread::idealThreadCount(), 1, int(kMaxRenderThreads)); }

QString Seconds(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3); }

// The view of an input PNG; a file that carries none is bad input.
TSavedView InputView(const std::string& fileName)
{
    try {
        return ReadSavedView(Native(fileName));
    } catch (const EFractalError& e) {
        throw EUsageError(e.Message());
    }
}

// What `make` returns, its failure being bad input.
template <typename F>
auto ToUsage(F make)
{
    try {
        return make();
    } catch (const EFractalError& e) {
        throw EUsageError(e.Message());
    }
}

// A view that 80-bit corners cannot hold (a width below what the centre's
// digits resolve) is refused, as a saved view with such corners would be.
void CheckView(const TSavedView& view)
{
    if (view.Deep && !HasDeepViews(view.Kind)) throw EUsageError(QString::fromUtf8(kNoDeepJulia));
    if (view.Deep) {
        if (const QString refusal = DeepMemoryRefusal(view.MaxIter); !refusal.isEmpty()) throw EUsageError(refusal);
        ToUsage([&] { return DeepViewOf(view); });  // its centre and width readable
    }
    std::string error;
    TSavedView parsed;
    if (!ParseSavedView(WriteSavedView(view), parsed, error)) throw EUsageError(Native(error));
}

void CheckOutputFile(const std::string& fileName)
{
    const QFileInfo info(Native(fileName));
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        throw EUsageError(QStringLiteral("出力先のフォルダー '%1' がありません").arg(folder.filePath()));
    if (!folder.isWritable())
        throw EUsageError(QStringLiteral("出力先のフォルダー '%1' に書き込めません").arg(folder.filePath()));
    if (info.isDir()) throw EUsageError(QStringLiteral("出力先 '%1' はフォルダーです").arg(info.filePath()));
}

// Computes the image's values; false when a stop signal ended it early.
// A deep image's reference orbit comes first, on this thread.
bool Compute(TFractalImage& image, int threads, const QString& label)
{
    std::shared_ptr<const TDeepJob> deep;
    if (image.Deep()) {
        const int64_t steps = int64_t(image.MaxIter()) + 1;
        deep = image.PrepareDeep([&](int64_t done) {
            ShowProgress(label + QStringLiteral(" 参照軌道"), int(done * 100 / steps));
            return StopSignal() == 0;
        });
        if (!deep) return false;
    }
    TCalculation* calc = image.Calculation();
    QEventLoop loop;
    QString failure;
    QObject::connect(calc, &TCalculation::finished, &loop, &QEventLoop::quit);
    QObject::connect(calc, &TCalculation::startFailed, &loop, [&](const QString& message) { failure = message; });
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (StopSignal()) image.Stop();
        ShowProgress(label, calc->Percent());
    });
    if (deep) image.StartDeep(threads, deep);
    else image.Start(threads);
    poll.start();
    if (image.Running()) loop.exec();
    if (!failure.isEmpty()) throw EFractalError(failure);
    return StopSignal() == 0;
}

int Stopped()
{
    SayError(QStringLiteral("中断しました（シグナル %1）。書きかけのファイルは残していません").arg(StopSignal()));
    return StopStatus(StopSignal());
}

// ---------------------------------------------------------------- image

int RenderImage(const TRenderArgs& a)
{
    const int threads = a.Threads ? a.Threads : DefaultThreads();
    TSavedView view;
    if (a.Typed) {
        std::string error;
        if (!TypedView(a.Kind, a.CentreRe, a.CentreIm, a.Centre, a.Width, a.Size ? a.Size : kDefaultTypedSize, view,
                       error))
            throw EUsageError(Native(error));
        view.JuliaC = a.JuliaC;
    } else {
        view = InputView(a.Input);
        if (a.Size && (a.Size != view.Width || a.Size != view.Height)) {
            view.Width = view.Height = a.Size;
            view.HasSelection = false;  // its pixels belong to the old size
        }
    }
    view.Threads = threads;
    // The limit's range is the view's: deep views go far beyond 80-bit ones.
    const int32_t cap = view.Deep ? kMaxDeepIter : kMaxIterCap;
    if (a.MaxIter > cap)
        throw EUsageError(QStringLiteral("--max-iter %1 は 1 から %2 までの整数にしてください（%3のビュー）")
                              .arg(a.MaxIter)
                              .arg(cap)
                              .arg(view.Deep ? QStringLiteral("深い") : QStringLiteral("80 ビット")));
    if (a.MaxIter) view.MaxIter = a.MaxIter;
    else if (!view.Deep) view.MaxIter = ComputeMaxIter(view.View, view.Width, view.Height);
    CheckView(view);
    CheckOutputFile(a.Output);

    const std::unique_ptr<TFractalImage> image = TFractalImage::FromSaved(view);
    if (a.MaxIter) image->SetFixedMaxIter(a.MaxIter);
    QElapsedTimer clock;
    clock.start();
    if (!Compute(*image, threads, QStringLiteral("画像"))) return Stopped();
    TMemoryReservation memory;
    const QImage picture = image->Picture(&memory);
    const QString output = Native(a.Output);
    const TSelection* selection = view.HasSelection ? &view.Selection : nullptr;
    image->SavePng(output, image->Saved(threads, selection));
    SayLine(QStringLiteral("画像 %1 描画 %2 秒 sha256 %3").arg(output, Seconds(clock.elapsed()), PixelHash(picture)));
    return 0;
}

// ---------------------------------------------------------------- sequence

// The frame file's pixels when it is complete and carries the expected view.
std::optional<QImage> FinishedFrame(const QString& path, const QString& expected, int w, int h,
                                    TMemoryReservation* memory)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QString text;
    QImage image;
    if (!ErrorOf([&] { image = LoadPng(path, QString::fromLatin1(kSavedViewKey), text, memory); }).isEmpty())
        return std::nullopt;
    if (text != expected || image.width() != w || image.height() != h) return std::nullopt;
    return image;
}

int RenderSequence(const TRenderArgs& a)
{
    const int threads = a.Threads ? a.Threads : DefaultThreads();
    const TSavedView source = InputView(a.Input);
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
    CheckView(source);
    const QString folder = Native(a.Output);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw EUsageError(QStringLiteral("出力先 '%1' はフォルダーではありません").arg(folder));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw EUsageError(QStringLiteral("出力先のフォルダー '%1' を作れないか、書き込めません").arg(folder));

    const QDir dir(folder);
    int rendered = 0, skipped = 0;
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
            SayLine(QStringLiteral("コマ %1 スキップ %2 秒 sha256 %3")
                        .arg(k, 5, 10, QLatin1Char('0'))
                        .arg(Seconds(clock.elapsed()), PixelHash(*done)));
            ++skipped;
            continue;
        }
        if (!Compute(*image, threads, QStringLiteral("コマ %1/%2").arg(k + 1).arg(a.Frames))) return Stopped();
        TMemoryReservation memory;
        const QImage picture = image->Picture(&memory);
        image->SavePng(path, saved);
        SayLine(QStringLiteral("コマ %1 描画 %2 秒 sha256 %3")
                    .arg(k, 5, 10, QLatin1Char('0'))
                    .arg(Seconds(clock.elapsed()), PixelHash(picture)));
        ++rendered;
    }
    SayLine(QStringLiteral("完了: 新たに %1 コマ、既にあった %2 コマ").arg(rendered).arg(skipped));
    return 0;
}

// ---------------------------------------------------------------- video and sheet

QImage LoadFrame(const QString& path, TMemoryReservation* memory)
{
    QString text;
    QImage image = LoadPng(path, QString::fromLatin1(kSavedViewKey), text, memory);
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

int AssembleVideo(const TRenderArgs& a)
{
    const TFrameList frames = ListFrames(Native(a.Input));
    CheckOutputFile(a.Output);
    const QString lower = Native(a.Output).toLower();
    const TVideoFormat format = lower.endsWith(QLatin1String(".mp4"))    ? TVideoFormat::Mp4
                                : lower.endsWith(QLatin1String(".webm")) ? TVideoFormat::WebM
                                                                         : TVideoFormat::Apng;
    const int w = frames.Size.width(), h = frames.Size.height();
    std::optional<TMemoryReservation> encoder = TMemoryReservation::Take(EncoderMemory(format, w, h));
    if (!encoder)
        throw EFractalError(QStringLiteral("メモリが足りません。%1 × %2 のコマを動画にできません").arg(w).arg(h));

    QImage current;  // the one frame held at a time
    TMemoryReservation currentMemory;
    TVideoJob job;
    job.Format = format;
    job.Width = w;
    job.Height = h;
    job.FrameCount = int(frames.Files.size());
    job.FramesPerSecond = a.Fps;
    job.Frame = [&](int index) {
        current = QImage();
        currentMemory.Release();
        const QString message = ErrorOf([&] { current = LoadFrame(frames.Files[index], &currentMemory); });
        if (!message.isEmpty()) throw EVideoError(message.toStdString());
        if (current.size() != frames.Size)
            throw EVideoError(QStringLiteral("コマ '%1' の大きさが違います").arg(frames.Files[index]).toStdString());
        return TVideoFrame{reinterpret_cast<const uint32_t*>(current.constBits()), size_t(current.bytesPerLine() / 4)};
    };
    const int steps = VideoSteps(job.FrameCount);
    job.Progress = [&](int done) {
        ShowProgress(QStringLiteral("動画"), int(int64_t(done) * 100 / steps));
        return StopSignal() == 0;
    };
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    try {
        finished = EncodeVideo(job, QFile::encodeName(Native(a.Output)).toStdString());
    } catch (const EVideoError& e) {
        throw EFractalError(QString::fromUtf8(e.what()));
    }
    if (!finished) return Stopped();
    SayLine(QStringLiteral("動画 %1: %2 コマ、%3 秒")
                .arg(Native(a.Output))
                .arg(job.FrameCount)
                .arg(Seconds(clock.elapsed())));
    return 0;
}

int BuildSheet(const TRenderArgs& a)
{
    const TFrameList frames = ListFrames(Native(a.Input));
    const int n = int(frames.Files.size());
    if (n < 2 || n > kMaxSheetFrames)
        throw EUsageError(
            QStringLiteral("シートのコマ数は 2 から %1 までです（%2 コマあります）").arg(kMaxSheetFrames).arg(n));
    CheckOutputFile(a.Output);
    const int w = frames.Size.width(), h = frames.Size.height();
    const TSheetLayout layout = SheetLayout(n);
    TMemoryReservation sheetMemory;
    QImage sheet = AllocateImage(int(int64_t(layout.Columns) * w), int(int64_t(layout.Rows) * h), &sheetMemory);
    for (int k = 0; k < n; ++k) {
        if (StopSignal()) return Stopped();
        ShowProgress(QStringLiteral("シート"), k * 100 / n);
        TMemoryReservation memory;
        const QImage frame = LoadFrame(frames.Files[k], &memory);
        if (frame.size() != frames.Size)
            throw EUsageError(QStringLiteral("コマ '%1' の大きさが違います").arg(frames.Files[k]));
        const int left = (k % layout.Columns) * w, top = (k / layout.Columns) * h;
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(frame.constScanLine(y)), w,
                        reinterpret_cast<uint32_t*>(sheet.scanLine(top + y)) + left);
    }
    SaveBitmap(sheet, Native(a.Output));
    SayLine(QStringLiteral("シート %1: %2 コマ、%3 列 × %4 行、コマ %5 × %6")
                .arg(Native(a.Output))
                .arg(n)
                .arg(layout.Columns)
                .arg(layout.Rows)
                .arg(w)
                .arg(h));
    return 0;
}
}  // namespace

int RunRenderCommand(const TRenderArgs& a)
{
    try {
        switch (a.Command) {
        case TRenderCommand::Image: return RenderImage(a);
        case TRenderCommand::Sequence: return RenderSequence(a);
        case TRenderCommand::Video: return AssembleVideo(a);
        case TRenderCommand::Sheet: return BuildSheet(a);
        case TRenderCommand::Help: std::fputs(RenderUsage(), stdout); return 0;
        }
    } catch (const EUsageError& e) {
        SayError(e.Message());
        return 2;
    } catch (const EFractalError& e) {
        SayError(e.Message());
        return 1;
    } catch (const std::bad_alloc&) {
        SayError(QStringLiteral("メモリが足りません"));
        return 1;
    }
    return 0;
}
