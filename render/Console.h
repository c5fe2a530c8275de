#pragma once
// What the renderer says on standard error: messages, one line per frame,
// and a progress bar where standard error is a terminal.

#include <QImage>
#include <QString>

// "spirelle-render: message".
void SayError(const QString& message);
// Whether standard error is a terminal (a bar and one updating line) or
// not (plain lines for a log).
bool OnTerminal();
// A line as it is.
void SayLine(const QString& line);
// A progress bar on the terminal's last line (nothing when not a terminal).
void ShowProgress(const QString& label, int percent);
// Clears the bar before the next line.
void ClearProgress();

// The SHA-256 of an image's pixels: its rows of 32-bit 0xffRRGGBB values,
// little-endian, top to bottom, as hexadecimal text.
QString PixelHash(const QImage& image);
