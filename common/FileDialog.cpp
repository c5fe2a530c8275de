#include "common/FileDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>

void PrepareFileDialog(QFileDialog* dialog)
{
    // The proxy only reaches the toolkit's own dialog, so that comes first.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new TJapaneseFileColumns(dialog));
    dialog->setDirectory(QDir::currentPath());
}

void FollowChosenFile(const QString& fileName) { QDir::setCurrent(QFileInfo(fileName).absolutePath()); }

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
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
    case 1: return info.isDir() ? QString() : SizeText(info.size());
    case 2:
        if (info.isDir()) return QStringLiteral("フォルダー");
        return QMimeDatabase().mimeTypeForFile(info).comment();
    default: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
}
