#pragma once
// The program's file dialogs: the toolkit's own dialog (the same under every
// desktop), opened in the working folder, its columns in Japanese.

#include <QFileDialog>
#include <QIdentityProxyModel>
#include <QPointer>
#include <optional>

#include "widgets/FileTypes.h"

class QFileSystemModel;
class QTreeView;

// Qt's own dialog in the working folder, with Japanese size, type and date
// columns. Call before exec().
void PrepareFileDialog(QFileDialog* dialog);

// The program's file dialog for a list of types, prepared as above. Its
// accept follows the type rule of FileTypes.h, and a save asks, with the
// toolkit's own question, before it replaces a file. Empty when cancelled.
// The window that opened it may be gone by the time it returns.
std::optional<TChosenFile> RunFileDialog(QWidget* parent, const QString& objectName, const QString& title,
                                         const QList<TFileType>& types, const QString& initialName, TFileAccess access);

class TFileDialog : public QFileDialog {
    Q_OBJECT
public:
    TFileDialog(QWidget* parent, const QList<TFileType>& types, TFileAccess access);
    const std::optional<TChosenFile>& Chosen() const { return FChosen; }
    void accept() override;

private:
    QList<TFileType> FTypes;
    TFileAccess FAccess;
    std::optional<TChosenFile> FChosen;
};

// A file the user accepts in a dialog makes its folder the working folder
// (where the batch saves its sheets).
void FollowChosenFile(const QString& fileName);

// The size, type and date columns of the dialog's file list as a Japanese
// desktop writes them: sizes in whole KB rounded up ("1,024 KB"), folders
// as "フォルダー" (other types keep the model's MIME description, in the
// default locale), dates in the default locale's short form ("2026/12/16 12:30").
// The toolkit formats sizes and dates in the system locale, which the
// program cannot choose, and leaves "Folder" untranslated.
class TJapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;

    static QString SizeText(qint64 bytes);
};

// Widens a file dialog at its first show so that its list's columns fit
// beside each other; then it goes.
class TWidenForColumns : public QObject {
public:
    TWidenForColumns(QTreeView* view, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTreeView> FView;
};
