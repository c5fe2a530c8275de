#pragma once
// Files that belong together (an image and its raw counts) replaced as a
// pair: each is written under a temporary name first, then every temporary
// is renamed over its target, and a rename that fails puts back the targets
// already replaced. Qt Core only.

#include <QList>
#include <QPair>
#include <QString>

// A temporary name beside `target`, in its folder, that no other run uses.
QString TemporaryBeside(const QString& target);

// (temporary, target) pairs: renames each temporary over its target, in
// order. When one fails, the targets replaced before it get their old files
// back (or are removed where there was none), every temporary is removed,
// and EFractalError names the file. A target's old file is kept under a
// hard link while the pair is replaced, so nothing is copied.
void ReplaceTogether(const QList<QPair<QString, QString>>& files);
