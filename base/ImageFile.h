#pragma once
// Bitmap files: saved as 24-bit BMP through a temporary file that is renamed
// over the target, so a failed save never leaves a partial file; loaded with
// our own reader, which also takes sheets larger than Qt's BMP reader allows.

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include "base/Memory.h"

// Throws EFractalError with a Japanese message when the file cannot be written.
void SaveBitmap(const QImage& image, const QString& fileName);
// The same as PNG, also through a temporary file, with text chunks (key,
// value) that describe the image.
void SavePng(const QImage& image, const QString& fileName, const QList<QPair<QString, QString>>& texts = {});

// One text of a PNG file, read without decoding its image; empty when the
// file has none under that key. Throws EFractalError, its message starting
// with prefix, when the file is not a whole PNG.
QString ReadPngText(const QString& fileName, const QString& key, const QString& prefix);

// A PNG file's image and one of its texts. Throws EFractalError with a
// Japanese message when the file is not a whole PNG or the image cannot be
// held beside the other buffers; its share of the budget goes to `memory`.
QImage LoadPng(const QString& fileName, const QString& key, QString& text, TMemoryReservation* memory = nullptr);

// Throws EFractalError with a Japanese message when the file is not a bitmap
// this program can read, or when the image cannot be allocated. An image
// that is kept takes its share of the memory budget into `memory`.
QImage LoadBitmap(const QString& fileName, TMemoryReservation* memory = nullptr);

// An RGB32 image filled with white, or an error when it cannot be allocated
// beside the buffers held already; its share of the budget goes to `memory`.
QImage AllocateImage(int width, int height, TMemoryReservation* memory = nullptr);
