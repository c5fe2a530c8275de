// Opening saved views: Ctrl+O on the frame, and PNGs dropped onto it.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "app/Main.h"
#include "fractal/WindowView.h"
#include "image/ImageSaving.h"
#include "widgets/Errors.h"
#include "widgets/FileDialog.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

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
    const QPointer<TfrmMain> alive(this);
    const std::optional<TChosenFile> chosen =
        RunFileDialog(this, QStringLiteral("OpenViewDialog"), Tr("OpenView", "ビューを開く"),
                      {{Tr("OpenView", "PNG 画像 (*.png)"), QStringLiteral("png"), 0}}, QString(), TFileAccess::Open);
    if (!alive || !chosen) return;
    OpenViewFiles({chosen->FileName});
}

void TfrmMain::OpenViewFiles(const QStringList& fileNames)
{
    // Each file on its own: the others still open when one cannot, and the
    // reasons of all that could not come together in one box.
    QStringList failures;
    for (const QString& fileName : fileNames)
        if (const QString error = ErrorOf([&] { OpenSavedView(ReadSavedView(fileName)); }); !error.isEmpty())
            failures << error;
    if (failures.size() == 1) ShowError(failures.constFirst());
    else if (!failures.isEmpty())
        ShowError(Tr("OpenView", "%1 個のファイルを開けませんでした:\n\n").arg(failures.size()) +
                  failures.join(QLatin1Char('\n')));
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
