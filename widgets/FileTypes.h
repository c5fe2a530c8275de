#pragma once
// The types a file dialog offers, and the one rule every dialog follows: a
// typed suffix that names an offered type decides the type; otherwise the
// selected type does, and a save gets that type's suffix added.

#include <QList>
#include <QString>
#include "base/Translation.h"

struct TFileType {
    QString Filter;  // as the dialog lists it: "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"
    QString Suffix;  // without the dot: "bmp"
    int Id = 0;      // what the caller makes of it
};

// The two image types several dialogs offer, under the caller's Id.
inline TFileType BitmapFileType(int id) { return {Tr("FileTypes", "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QStringLiteral("bmp"), id}; }
inline TFileType PngFileType(int id) { return {QStringLiteral("PNG (*.png)"), QStringLiteral("png"), id}; }

struct TChosenFile {
    QString FileName;
    int Type = 0;  // the Id of the type
};

enum class TFileAccess { Open, Save };

// The file and type for a name the user gave under the selected filter.
// An unknown filter counts as the first type.
TChosenFile ChooseFileType(const QList<TFileType>& types, const QString& fileName, const QString& selectedFilter,
                           TFileAccess access);

QStringList FiltersOf(const QList<TFileType>& types);
