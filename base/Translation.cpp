/*
 * Switches the program's texts between the built-in Japanese and an English translation loaded
 * from the resources. UseLanguage keeps the installed QTranslator and the gTextTranslator hook in
 * step, and CurrentLanguage is derived from whether a translator is held.
 */
#include "base/Translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstdlib>

namespace {
QTranslator* gTranslator = nullptr;

std::string Translate(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}
}  // namespace

TLanguage LanguageFromEnvironment()
{
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

bool UseLanguage(TLanguage language)
{
    if (gTranslator) {
        QCoreApplication::removeTranslator(gTranslator);
        delete gTranslator;
        gTranslator = nullptr;
    }
    gTextTranslator.store(nullptr, std::memory_order_release);
    if (language == TLanguage::Japanese) return true;
    auto* translator = new QTranslator;
    if (!translator->load(QStringLiteral(":/i18n/spirelle_en.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    gTranslator = translator;
    // Set last, so that whoever sees the hook finds the translation already installed.
    gTextTranslator.store(Translate, std::memory_order_release);
    return true;
}

TLanguage CurrentLanguage() { return gTranslator ? TLanguage::English : TLanguage::Japanese; }
