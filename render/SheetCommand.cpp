/*
 * Pastes a folder's frames into one bitmap, left to right and then down, in the grid SheetLayout
 * gives. The sheet is allocated whole but frames are loaded one at a time. SaveBitmap is reached
 * only after the last frame is pasted, so a stop signal or a frame of another size ends the work
 * before it.
 */
#include "render/Commands.h"

#include <algorithm>

#include "base/ImageFile.h"
#include "base/Memory.h"
#include "core/SequenceMath.h"
#include "render/Compute.h"
#include "render/Console.h"
#include "render/FrameFolder.h"
#include "render/StopSignal.h"
#include "base/Translation.h"

int BuildSheet(const TRenderArgs& a)
{
    const TFrameList frames = ListFrames(Native(a.Input));
    const int n = int(frames.Files.size());
    if (n < 2 || n > kMaxSheetFrames)
        throw EUsageError(
            Tr("SheetCommand", "シートのコマ数は 2 から %1 までです（%2 コマあります）").arg(kMaxSheetFrames).arg(n));
    CheckOutputFile(a.Output);
    const int w = frames.Size.width(), h = frames.Size.height();
    const TSheetLayout layout = SheetLayout(n);
    TMemoryReservation sheetMemory;
    QImage sheet = AllocateImage(int(int64_t(layout.Columns) * w), int(int64_t(layout.Rows) * h), &sheetMemory);
    for (int k = 0; k < n; ++k) {
        if (StopSignal()) return Stopped();
        ShowProgress(Tr("SheetCommand", "シート"), k * 100 / n);
        TMemoryReservation memory;
        const QImage frame = LoadFrame(frames.Files[k], &memory);
        if (frame.size() != frames.Size)
            throw EUsageError(Tr("SheetCommand", "コマ '%1' の大きさが違います").arg(frames.Files[k]));
        // With 4 columns and frames of 100 x 50, frame 6 falls in column 2 of row 1: left is 200,
        // top is 50.
        const int left = (k % layout.Columns) * w, top = (k / layout.Columns) * h;
        // The cast to 32-bit pixels comes before left is added, so left counts pixels, not bytes.
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(frame.constScanLine(y)), w,
                        reinterpret_cast<uint32_t*>(sheet.scanLine(top + y)) + left);
    }
    SaveBitmap(sheet, Native(a.Output));
    SayLine(Tr("SheetCommand", "シート %1: %2 コマ、%3 列 × %4 行、コマ %5 × %6")
                .arg(Native(a.Output))
                .arg(n)
                .arg(layout.Columns)
                .arg(layout.Rows)
                .arg(w)
                .arg(h));
    return 0;
}
