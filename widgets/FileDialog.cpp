#include "widgets/FileDialog.h"
#include "base/Translation.h"

#include <QDateTime>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QScrollBar>
#include <QTreeView>

void PrepareFileDialog(QFileDialog* dialog)
{
    // A child window may close itself while the dialog runs (a close that
    // waited for painting) and would take a dialog it owns along, from under
    // exec(): the dialog belongs to the frame, which outlives it.
    if (QWidget* owner = dialog->parentWidget(); owner && owner->window() != owner)
        dialog->setParent(owner->window(), dialog->windowFlags());
    // The proxy only reaches the toolkit's own dialog, so that comes first.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new TJapaneseFileColumns(dialog));
    dialog->setDirectory(QDir::currentPath());
    // The toolkit sizes the columns for its own, shorter texts: the dates
    // and the longer type names would end in "…".
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(view->font());
        const int padding = 2 * metrics.averageCharWidth() + view->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2;
        const QString widest[] = {
            TJapaneseFileColumns::SizeText(99999999999), Tr("FileDialog", "Windows BMP 画像"),
            QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat)};
        for (int column = 1; column <= 3; ++column)
            view->header()->resizeSection(column, metrics.horizontalAdvance(widest[column - 1]) + padding);
        dialog->installEventFilter(new TWidenForColumns(view, dialog));
    }
}

TFileDialog::TFileDialog(QWidget* parent, const QList<TFileType>& types, TFileAccess access)
    : QFileDialog(parent), FTypes(types), FAccess(access)
{
    setAcceptMode(access == TFileAccess::Save ? AcceptSave : AcceptOpen);
    setFileMode(access == TFileAccess::Save ? AnyFile : ExistingFile);
    // The name asked about is the one the type rule makes, not the typed one.
    setOption(DontConfirmOverwrite);
    setNameFilters(FiltersOf(types));
}

void TFileDialog::accept()
{
    const QStringList files = selectedFiles();
    // A folder typed or chosen is entered, as the toolkit does.
    if (files.isEmpty() || QFileInfo(files.constFirst()).isDir()) {
        QFileDialog::accept();
        return;
    }
    const TChosenFile chosen = ChooseFileType(FTypes, files.constFirst(), selectedNameFilter(), FAccess);
    const QFileInfo target(chosen.FileName);
    if (FAccess == TFileAccess::Save && target.exists()) {
        if (target.isDir()) return;  // "name.bmp" is a folder: nothing to write there
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(target.fileName()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("ReplaceFileBox"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) return;
    }
    FChosen = chosen;
    QFileDialog::accept();
}

std::optional<TChosenFile> RunFileDialog(QWidget* parent, const QString& objectName, const QString& title,
                                         const QList<TFileType>& types, const QString& initialName, TFileAccess access)
{
    TFileDialog dialog(parent, types, access);
    dialog.setObjectName(objectName);
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    PrepareFileDialog(&dialog);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return std::nullopt;
    FollowChosenFile(dialog.Chosen()->FileName);
    return dialog.Chosen();
}

void FollowChosenFile(const QString& fileName) { QDir::setCurrent(QFileInfo(fileName).absolutePath()); }

TWidenForColumns::TWidenForColumns(QTreeView* view, QObject* parent) : QObject(parent), FView(view) {}

bool TWidenForColumns::eventFilter(QObject* watched, QEvent* event)
{
    // At its show the dialog's layout is final and it is neither placed nor
    // on screen yet: it grows by what the columns lack, then centres itself.
    auto* dialog = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && dialog && FView) {
        const QHeaderView* header = FView->header();
        int wanted = FView->verticalScrollBar()->sizeHint().width();
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column)) wanted += header->sectionSize(column);
        const int grow = wanted - FView->viewport()->width();
        if (grow > 0) dialog->resize(dialog->width() + grow, dialog->height());
        dialog->removeEventFilter(this);
        deleteLater();
    }
    return false;
}

QString TJapaneseFileColumns::SizeText(qint64 bytes)
{
    // Whole kilobytes, rounded up as a Japanese file manager shows them: a
    // file of one byte is "1 KB", an empty one "0 KB".
    const qint64 kb = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    return QLocale().toString(kb) + QStringLiteral(" KB");
}

QVariant TJapaneseFileColumns::data(const QModelIndex& index, int role) const
{
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const bool folder = files->isDir(source);
    switch (index.column()) {
    case 1: return folder ? QString() : SizeText(files->size(source));
    // The model's own type is the MIME description, already in the default locale.
    case 2: return folder ? QVariant(Tr("FileDialog", "フォルダー")) : QIdentityProxyModel::data(index, role);
    default: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
}
