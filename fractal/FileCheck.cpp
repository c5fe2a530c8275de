/*
 * Tests a base name first against the files on disk, then against the open child windows, leaving
 * out the window that asks.
 */
#include "fractal/FileCheck.h"

#include <QFileInfo>
#include <QWidget>

#include "widgets/Forms.h"

bool NameInUse(const QWidget* window, const QString& name)
{
    if (QFileInfo::exists(name + QStringLiteral(".bmp")) || QFileInfo::exists(name + QStringLiteral(".dat")))
        return true;
    for (QWidget* child : ChildForms()) {
        if (child == window) continue;
        if (auto* named = dynamic_cast<IChildForm*>(child); named && named->BaseName() == name) return true;
    }
    return false;
}
