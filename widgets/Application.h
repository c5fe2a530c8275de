#pragma once
// The application object. Its notify() is the default error handler: an
// EFractalError that reaches the event loop is shown and the program goes on.

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Report(const QString& message);
};

// Font substitutions for the form font, and the font itself.
void InstallFormFonts();
// pixelHeight is the design's character height.
QFont FormFont(int pixelHeight = 12, bool bold = false);
