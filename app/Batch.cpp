// The batch sequence zoom: one sequence after the other for every window
// with a selection, each sheet saved under its generated name.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <utility>

#include "app/Main.h"
#include "fractal/Manderu.h"
#include "sequence/PicCntDialog2.h"
#include "sequence/SequenceProgress.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

void TfrmMain::btnSpecialClick()
{
    if (AskPicCnt(frmPicCntDialog2, FPicCnt) != QDialog::Accepted) return;
    TfrmSequenceProgress::CheckFrameCount(FPicCnt);
    for (QWidget* child : ChildForms()) {
        auto* w = dynamic_cast<TfrmManderu*>(child);
        if (!w || !w->btnSequence->isEnabled()) continue;
        if (!FPending) FPending = std::make_unique<QList<QPointer<TfrmManderu>>>();
        if (!FPending->contains(w)) FPending->append(w);
    }
    // A second press while a batch runs only adds to the waiting list: one
    // chain at a time, so no window is the source of two sequences.
    if (!BatchRunning()) StartNextSequence();
}

void TfrmMain::StartNextSequence()
{
    if (BatchRunning()) return;
    while (FPending) {
        QPointer<TfrmManderu> w = FPending->takeFirst();
        if (FPending->isEmpty()) FPending.reset();
        // Windows closed while they waited and windows already feeding a
        // sequence are skipped; so are selections the zoom law cannot follow
        // and sheets that cannot be had, with a word why.
        if (!w || !w->MayFeedSequence()) continue;
        TfrmSequenceProgress::TSheet sheet;
        try {
            sheet = TfrmSequenceProgress::PrepareSheet(w, FPicCnt);
        } catch (const EFractalError& e) {
            ShowError(Tr("Batch", "%1 の連続拡大を飛ばします: %2").arg(w->FBaseName, e.Message()));
            continue;
        }
        auto* sequence = new TfrmSequenceProgress();
        sequence->FOnDone = [self = QPointer<TfrmMain>(this)](TfrmSequenceProgress* s) {
            if (self) self->BatchSequenceDone(s);
        };
        FBatchSequence = sequence;
        sequence->StartSequence(w, FPicCnt, std::move(sheet));
        return;
    }
    // The batch has ended: where every sheet went, in one box.
    if (FBatchWritten.isEmpty()) return;
    const QStringList files = std::exchange(FBatchWritten, {});
    ShowInformation(Tr("Batch", "連続拡大のシートを %1 枚保存しました。\n\n").arg(files.size()) + ListForBox(files),
                    Tr("Batch", "連続拡大"));
}

void TfrmMain::BatchSequenceDone(TfrmSequenceProgress* sender)
{
    // A window closed by the user tells us from inside its own close: the
    // next sequence then starts from the event loop.
    const bool closedByUser = sender->CloseAccepted();
    // A complete sheet is saved and its window closed; a failed save is
    // reported. A sequence that stopped early keeps its window, so that its
    // partial sheet can still be saved by hand. Either way the batch goes on.
    // A sheet that could not be saved stays in its window, to be saved by hand.
    if (sender->Complete()) {
        const QString file = sender->FBaseName + QStringLiteral(".bmp");
        const QString error = ErrorOf([sender, &file] { sender->SaveSheet(file); });
        if (error.isEmpty()) {
            FBatchWritten << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
            sender->Close();
        } else {
            ShowError(error);
        }
    }
    FBatchSequence = nullptr;
    if (closedByUser)
        QMetaObject::invokeMethod(
            this, [this] { Guarded([this] { StartNextSequence(); }); }, Qt::QueuedConnection);
    else StartNextSequence();
}
