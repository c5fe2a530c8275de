#pragma once
// Bitmap files: saved as 24-bit BMP through a temporary file that is renamed
// over the target, so a failed save never leaves a partial file; loaded with
// our own reader, which also takes sheets larger than Qt's BMP reader allows.

#include <QImage>
#include <QString>

// Throws EFractalError with a Japanese message when the file cannot be written.
void SaveBitmap(const QImage& image, const QString& fileName);
// The same as PNG, also through a temporary file.
void SavePng(const QImage& image, const QString& fileName);

// Throws EFractalError with a Japanese message when the file is not a bitmap
// this program can read, or when the image cannot be allocated.
QImage LoadBitmap(const QString& fileName);

// An RGB32 image filled with white, or an error when it cannot be allocated.
QImage AllocateImage(int width, int height);
