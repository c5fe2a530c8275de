/*
 * Encodes a folder's frames into one video file whose format follows from its name. AssembleVideo
 * fills a job with two callbacks for EncodeVideo: Frame loads one picture and lends out its
 * pixels, and Progress shows the percentage and returns false once a stop signal has arrived. The
 * format choice and the encoder's memory reservation also serve the zoom that goes straight into a
 * video.
 */
#include "render/Commands.h"

#include <QElapsedTimer>
#include <QFile>
#include <optional>

#include "base/Memory.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/StopSignal.h"
#include "video/VideoEncoder.h"
#include "base/Translation.h"

TVideoFormat VideoFormatOf(const std::string& fileName)
{
    // Case is ignored, so OUT.MP4 gives Mp4. A name with neither ending, even one with no
    // extension, falls through to Apng.
    const QString lower = Native(fileName).toLower();
    return lower.endsWith(QLatin1String(".mp4"))    ? TVideoFormat::Mp4
           : lower.endsWith(QLatin1String(".webm")) ? TVideoFormat::WebM
                                                    : TVideoFormat::Apng;
}

// The memory counts as held only while the caller keeps the returned object, so it has to outlive
// the encoding.
TMemoryReservation EncoderReservation(TVideoFormat format, int w, int h)
{
    std::optional<TMemoryReservation> encoder = TMemoryReservation::Take(EncoderMemory(format, w, h));
    if (!encoder)
        throw EFractalError(Tr("VideoCommand", "メモリが足りません。%1 × %2 のコマを動画にできません").arg(w).arg(h));
    return std::move(*encoder);
}

int AssembleVideo(const TRenderArgs& a)
{
    const TFrameList frames = ListFrames(Native(a.Input));
    // The rate the frames were made for, unless one is given.
    const std::optional<TFolderDefinition> definition = FolderDefinitionOf(Native(a.Input));
    const int fps = a.FpsGiven || !definition ? a.Fps : definition->Fps;
    CheckOutputFile(a.Output);
    const TVideoFormat format = VideoFormatOf(a.Output);
    const int w = frames.Size.width(), h = frames.Size.height();
    const TMemoryReservation encoder = EncoderReservation(format, w, h);

    QImage current;  // the one frame held at a time
    TMemoryReservation currentMemory;
    TVideoJob job;
    job.Format = format;
    job.Width = w;
    job.Height = h;
    job.FrameCount = int(frames.Files.size());
    job.FramesPerSecond = fps;
    job.Frame = [&](int index) {
        // The old picture and its reservation go before the next load, so that two frames are not
        // counted at once.
        current = QImage();
        currentMemory.Release();
        // A loading failure becomes EVideoError, the type the catch around EncodeVideo turns back
        // into EFractalError.
        const QString message = ErrorOf([&] { current = LoadFrame(frames.Files[index], &currentMemory); });
        if (!message.isEmpty()) throw EVideoError(message.toStdString());
        if (current.size() != frames.Size)
            throw EVideoError(
                Tr("VideoCommand", "コマ '%1' の大きさが違います").arg(frames.Files[index]).toStdString());
        // The stride is in pixels, hence bytes / 4. The pointer leads into current and is good
        // only until the next call replaces that picture.
        return TVideoFrame{reinterpret_cast<const uint32_t*>(current.constBits()), size_t(current.bytesPerLine() / 4)};
    };
    const int steps = VideoSteps(job.FrameCount);
    job.Progress = [&](int done) {
        ShowProgress(Tr("VideoCommand", "動画"), int(int64_t(done) * 100 / steps));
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
    SayLine(Tr("VideoCommand", "動画 %1: %2 コマ（%3 コマ/秒）、%4 秒")
                .arg(Native(a.Output))
                .arg(job.FrameCount)
                .arg(fps)
                .arg(Seconds(clock.elapsed())));
    return 0;
}
