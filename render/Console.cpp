/*
 * Writes messages and the progress bar to standard error, and hashes pixels. g_barShown remembers
 * whether a bar occupies the current line, so that a message clears it first and a log gets no
 * escape codes from clearing.
 */
#include "render/Console.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
bool g_barShown = false;

bool Terminal() { return isatty(STDERR_FILENO) == 1; }

void Write(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
}  // namespace

bool OnTerminal() { return Terminal(); }

void SayError(const QString& message)
{
    ClearProgress();
    Write(QStringLiteral("spirelle-render: %1\n").arg(message).toUtf8());
}

void SayLine(const QString& line)
{
    ClearProgress();
    Write((line + QLatin1Char('\n')).toUtf8());
}

void ShowProgress(const QString& label, int percent)
{
    if (!Terminal()) return;
    constexpr int kCells = 30;
    // Rounds down: 50 fills 15 of 30 cells and 99 fills 29, so a full bar means 100.
    const int filled = std::clamp(percent, 0, 100) * kCells / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kCells - filled, QLatin1Char('.'));
    // Returning to the line's start and erasing it keeps a shorter label from leaving the old
    // one's tail.
    Write(QStringLiteral("\r\033[K%1 [%2] %3%").arg(label, bar).arg(percent).toUtf8());
    g_barShown = true;
}

void ClearProgress()
{
    if (!g_barShown) return;
    Write("\r\033[K");
    g_barShown = false;
}

QString PixelHash(const QImage& image)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 4));
    return QString::fromLatin1(hash.result().toHex());
}
