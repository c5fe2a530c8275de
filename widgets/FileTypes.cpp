/*
 * Settles the name and type a file dialog returns, trying the typed suffix against the offered
 * list before falling back on the chosen filter.
 */
#include "widgets/FileTypes.h"

#include <QFileInfo>

TChosenFile ChooseFileType(const QList<TFileType>& types, const QString& fileName, const QString& selectedFilter,
                           TFileAccess access)
{
    if (types.isEmpty()) return TChosenFile{fileName, 0};
    // The part after the last dot of the name itself, not of a folder.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const TFileType& type : types)
        if (!suffix.isEmpty() && suffix.compare(type.Suffix, Qt::CaseInsensitive) == 0)
            return TChosenFile{fileName, type.Id};
    const TFileType* selected = &types.constFirst();
    // The loop runs to the end, so of types sharing a filter text the last wins, while a shared
    // suffix above goes to the first.
    for (const TFileType& type : types)
        if (type.Filter == selectedFilter) selected = &type;
    if (access == TFileAccess::Open) return TChosenFile{fileName, selected->Id};
    QString stem = fileName;
    if (stem.endsWith(QLatin1Char('.'))) stem.chop(1);  // "name." is "name"
    // With only bmp offered, "photo.jpg" is saved as "photo.jpg.bmp", and "photo." as "photo.bmp".
    return TChosenFile{stem + QLatin1Char('.') + selected->Suffix, selected->Id};
}

QStringList FiltersOf(const QList<TFileType>& types)
{
    QStringList filters;
    for (const TFileType& type : types) filters << type.Filter;
    return filters;
}
