/*
 * Checks input before the work starts and then computes one image, in as many rounds as its
 * iteration limit needs. The checks throw EUsageError, so a bad view or output name ends with the
 * status for bad input. Compute runs ComputeOnce once per limit, with one progress figure and one
 * clock shared by the rounds. The stop signal is polled through a hook; a false result travels up
 * to the caller, which answers with Stopped.
 */
#include "render/Compute.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <algorithm>

#include "image/ComputeHere.h"
#include "image/DeepJobBudget.h"
#include "image/ImageProgressText.h"
#include "image/ImageSaving.h"
#include "image/KindThreads.h"
#include "image/ViewDepth.h"
#include "render/Console.h"
#include "render/RenderArgs.h"
#include "render/StopSignal.h"
#include "base/Translation.h"

QString Native(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

int DefaultThreads() { return std::clamp(QThread::idealThreadCount(), 1, int(kMaxRenderThreads)); }

QString Seconds(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3); }

QString RoundsText(const std::vector<int32_t>& rounds)
{
    QStringList limits;
    for (const int32_t limit : rounds) limits << QString::number(limit);
    return limits.join(QStringLiteral(" → "));
}

TSavedView InputView(const std::string& fileName)
{
    try {
        return ReadSavedView(Native(fileName));
    } catch (const EFractalError& e) {
        throw EUsageError(e.Message());
    }
}

void CheckView(const TSavedView& view)
{
    if (view.Deep) {
        // Memory is checked before DeepViewOf, whose result is dropped: the call is there only for
        // the error it throws when the view cannot be read.
        if (const QString refusal = DeepMemoryRefusal(view.MaxIter, IsJuliaKind(view.Kind)); !refusal.isEmpty())
            throw EUsageError(refusal);
        ToUsage([&] { return DeepViewOf(view); });  // its centre and width readable
    }
    std::string error;
    TSavedView parsed;
    // The view is written as text and parsed back, so the parser of saved views applies its own
    // rules to a view put together from options. A view that passes can be read again from the PNG
    // that carries it.
    if (!ParseSavedView(WriteSavedView(view), parsed, error)) throw EUsageError(Native(error));
    // Several samples a pixel: they must fit before any work (one sample
    // is the image's own values, which its allocation checks).
    if (view.Samples == 1) return;
    // The iteration limit counts towards the memory of deep views only; for the others 0 is
    // passed.
    if (const QString refusal = FrameMemoryRefusal(view.Width, view.Height, view.Deep ? view.MaxIter : 0,
                                                   IsJuliaKind(view.Kind), view.Coloring.Smooth, view.Samples);
        !refusal.isEmpty())
        throw EUsageError(refusal);
}

void CheckOutputFile(const std::string& fileName)
{
    const QFileInfo info(Native(fileName));
    // The absolute path gives a bare name such as "out.png" the current directory as its folder,
    // so it goes through the same checks.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        throw EUsageError(Tr("Compute", "出力先のフォルダー '%1' がありません").arg(folder.filePath()));
    if (!folder.isWritable())
        throw EUsageError(Tr("Compute", "出力先のフォルダー '%1' に書き込めません").arg(folder.filePath()));
    if (info.isDir()) throw EUsageError(Tr("Compute", "出力先 '%1' はフォルダーです").arg(info.filePath()));
}

// An option that was not given leaves the view's value alone. Slopes and glow are groups: giving
// one replaces all of its own fields and none of the other's.
void ApplyColoring(const TRenderArgs& a, TSavedView& view)
{
    if (a.Level) view.Coloring.Mode = *a.Level;
    if (a.Period) view.Coloring.Period = *a.Period;
    if (a.Phase) view.Coloring.Phase = *a.Phase;
    if (a.Smooth) view.Coloring.Smooth = *a.Smooth;
    if (a.Samples) view.Samples = *a.Samples;
    TShading& h = view.Coloring.Shading;
    if (a.Slopes) {
        h.Slopes = a.Slopes->Slopes;
        h.Strength = a.Slopes->Strength;
        h.Angle = a.Slopes->Angle;
        h.Elevation = a.Slopes->Elevation;
    }
    if (a.Glow) {
        h.Glow = a.Glow->Glow;
        h.GlowStrength = a.Glow->GlowStrength;
        h.GlowWidth = a.Glow->GlowWidth;
    }
}

namespace {
bool ComputeOnce(TFractalImage& image, int threads, const QString& label, TImageProgress& progress,
                 const QElapsedTimer& clock);
}  // namespace

bool Compute(TFractalImage& image, int threads, const QString& label)
{
    // One figure for the whole image, over every round of its limit.
    TImageProgress progress;
    QElapsedTimer clock;
    clock.start();
    if (!ComputeOnce(image, threads, label, progress, clock)) return false;
    // NextAutoLimit is asked only after a round has run to its end, and 0 means that the limit has
    // settled. Each further round computes the same image again under the new limit, which its
    // label shows.
    while (const int32_t next = image.NextAutoLimit()) {
        image.SetFixedMaxIter(next);
        if (!ComputeOnce(image, threads, label + Tr("Compute", " 上限 %1").arg(next), progress, clock)) return false;
    }
    return true;
}

namespace {
bool ComputeOnce(TFractalImage& image, int threads, const QString& label, TImageProgress& progress,
                 const QElapsedTimer& clock)
{
    // The clock keeps running from the first round, so a later round starts at the time already
    // spent and not at zero.
    BeginImageRound(progress, image, clock.elapsed() / 1000.0);
    TComputeHooks hooks;
    hooks.KeepGoing = [] { return StopSignal() == 0; };
    hooks.Orbit = [&](int percent) { ShowProgress(label + Tr("Compute", " 参照軌道"), percent); };
    hooks.Bands = [&](int percent) {
        // The hook's percentage covers this round alone: 50 goes in as 0.5, and the bar shows the
        // figure that TImageProgress makes of it for the whole image.
        const TImageProgressFigure f = progress.At(percent / 100.0, clock.elapsed() / 1000.0);
        ShowProgress(label + QStringLiteral("  ") + ImageProgressText(f), f.Percent);
    };
    return ComputeHere(image, threads, hooks);
}
}  // namespace

// To be called only once StopSignal is nonzero, as both the message and the status are made from
// it: SIGINT, signal 2, gives 130.
int Stopped()
{
    SayError(Tr("Compute", "中断しました（シグナル %1）。書きかけのファイルは残していません").arg(StopSignal()));
    return StopStatus(StopSignal());
}
