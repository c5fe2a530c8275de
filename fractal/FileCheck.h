#pragma once
#include <QString>

class QWidget;

// True when name + ".bmp" or name + ".dat" exists in the current directory,
// or another child window of the frame already bears the base name.
bool NameInUse(const QWidget* window, const QString& name);
