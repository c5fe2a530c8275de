#pragma once
// The program's language, for Qt's texts and the Qt-free units' alike.
#include <QCoreApplication>
#include <QString>

#include "core/Language.h"
#include "core/Translate.h"

// From the process's locale variables (LC_ALL, LC_MESSAGES, LANG).
TLanguage LanguageFromEnvironment();

// Installs the translation for `language` into the running application
// (none for Japanese, the program's own texts); a later call replaces the
// earlier choice. Call from the main thread while no worker runs. False when
// the translation could not be loaded (the texts then stay Japanese).
bool UseLanguage(TLanguage language);
TLanguage CurrentLanguage();

// A text of the program in the chosen language; `context` groups texts as the
// translation file does (one per unit).
inline QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
