// Opening saved views: Ctrl+O on the frame, and PNGs dropped onto it.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "app/Main.h"
#include "common/Errors.h"
#include "common/FileDialog.h"
#include "common/Forms.h"
#include "fractal/WindowView.h"

namespace {
QStringList LocalPngFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            files << url.toLocalFile();
    return files;
}
}  // namespace

void TfrmMain::OpenViewClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenViewDialog"));
    dialog.setWindowTitle(QStringLiteral("ビューを開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("PNG 画像 (*.png)"));
    PrepareFileDialog(&dialog);
    const QPointer<TfrmMain> alive(this);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!alive || !accepted) return;
    const QString fileName = dialog.selectedFiles().constFirst();
    FollowChosenFile(fileName);
    OpenViewFiles({fileName});
}

void TfrmMain::OpenViewFiles(const QStringList& fileNames)
{
    // Each file on its own: one that cannot be opened says why and the
    // others still open.
    for (const QString& fileName : fileNames) Guarded([&] { OpenSavedView(ReadSavedView(fileName)); });
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalPngFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QStringList files = LocalPngFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // Opened from the event loop, once the drag is over.
    QMetaObject::invokeMethod(
        this, [this, files] { OpenViewFiles(files); }, Qt::QueuedConnection);
}
