#include "widgets/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "widgets/Errors.h"
#include "widgets/OutermostLoop.h"
#include "base/Translation.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Spirelle"));
    InstallFormFonts();
    // Every form uses the form font. Setting it as the application font also
    // drops the per-class fonts a desktop theme installs (push buttons, for
    // one), which would otherwise draw captions in a Latin-only face.
    QApplication::setFont(FormFont());
    SpeakLanguage(TLanguage::Japanese);
    // No settings file: the file dialogs keep their history for the run only.
    // A path under a device file can never be created, so nothing is written.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

void TApplication::SpeakLanguage(TLanguage language)
{
    if (FToolkitJapanese) {
        removeTranslator(FToolkitJapanese);
        delete FToolkitJapanese;
        FToolkitJapanese = nullptr;
    }
    UseLanguage(language);
    if (language == TLanguage::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return;  // the toolkit's own texts are English
    }
    // The toolkit's texts and formats (dates, numbers, file type names) in
    // Japanese, like the program's.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    FToolkitJapanese = translator;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    const TEventScope scope;
    try {
        return QApplication::notify(receiver, event);
    } catch (const EFractalError& e) {
        Report(e.Message());
        return false;
    } catch (const std::exception& e) {
        Report(Tr("Application", "予期しないエラーが起きました: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

void TApplication::Report(const QString& message)
{
    // Shown from the main thread; one that comes while a box is open waits
    // for its turn, and the same message waiting twice is shown once.
    ShowError(message);
}

void InstallFormFonts()
{
    const QStringList japanese{QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                               QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), japanese);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), japanese);
}

QFont FormFont(int pixelHeight, bool bold)
{
    // The substitute faces run wider than the design's, whose 12-pixel text
    // the forms' geometry was laid out for: eleven twelfths of the design
    // height keeps every caption within its place.
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize((pixelHeight * 11 + 6) / 12);
    f.setBold(bold);
    return f;
}
