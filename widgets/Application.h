#pragma once
// The application object. Its notify() is the default error handler: an
// EFractalError that reaches the event loop is shown and the program goes on.

#include <QApplication>

#include "core/Language.h"

class QTranslator;

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The language of the program's texts and of the toolkit's own (file
    // dialogs, the child windows' menu) and formats. Japanese from the start;
    // forms made before a change keep their texts.
    void SpeakLanguage(TLanguage language);

private:
    void Report(const QString& message);

    QTranslator* FToolkitJapanese = nullptr;
};

// Font substitutions for the form font, and the font itself.
void InstallFormFonts();
// pixelHeight is the design's character height.
QFont FormFont(int pixelHeight = 12, bool bold = false);
