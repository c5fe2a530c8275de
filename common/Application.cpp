#include "common/Application.h"

#include <QFont>

#include "common/Errors.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Spirelle"));
    InstallFormFonts();
    // Every form uses the form font. Setting it as the application font also
    // drops the per-class fonts a desktop theme installs (push buttons, for
    // one), which would otherwise draw captions in a Latin-only face.
    QApplication::setFont(FormFont());
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EFractalError& e) {
        Report(e.Message());
        return false;
    } catch (const std::exception& e) {
        Report(QStringLiteral("予期しないエラーが起きました: %1").arg(QString::fromLocal8Bit(e.what())));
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
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}
