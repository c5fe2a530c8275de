/*
 * Writes images as 24-bit BMP or PNG, reads both back as RGB32 and allocates blank ones. A save
 * goes through a QSaveFile with commit() as its last step, and failures become EFractalError. A
 * load checks the file, then its header, then asks ImageShare() for the memory, and only then
 * allocates and decodes. A caller that passes a TMemoryReservation receives the image's share of
 * the budget in it once the image is ready; with a null pointer the size is merely compared with
 * the budget.
 */
#include "common/ImageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "common/Bmp.h"
#include "common/Errors.h"

void SaveBitmap(const QImage& source, const QString& fileName)
{
    // The pixels are handed on below as 32-bit words, so any other layout, such as an indexed
    // image, is converted first.
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    QSaveFile file(fileName);
    const QString failed = QStringLiteral("ファイル '%1' を保存できませんでした").arg(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
    const bool written = WriteBmp24(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(), image.height(),
                                    size_t(image.bytesPerLine() / 4), [&file](const void* data, size_t n) {
                                        // write() returns the bytes taken, or -1, so a short write
                                        // counts as a failure too.
                                        return file.write(static_cast<const char*>(data), qint64(n)) == qint64(n);
                                    });
    if (!written) {
        // Read before cancelWriting(), so that the message carries the error of the failed write
        // itself.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFractalError(failed + QStringLiteral("\n") + reason);
    }
    // Buffered data may reach the disk only here, so a good write above is not yet a saved file.
    if (!file.commit()) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
}

void SavePng(const QImage& image, const QString& fileName, const QList<QPair<QString, QString>>& texts)
{
    QSaveFile file(fileName);
    const QString failed = QStringLiteral("ファイル '%1' を保存できませんでした").arg(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
    // Set on the image rather than the writer, whose texts lose their line breaks.
    QImage described = image;
    // The first setText() detaches the copy, so the caller's image keeps its own texts.
    for (const auto& [key, value] : texts) described.setText(key, value);
    QImageWriter writer(&file, "PNG");
    if (!writer.write(described)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFractalError(failed + QStringLiteral("\n") + reason);
    }
    if (!file.commit()) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
}

namespace {
// The image's share of the budget, taken before the image is allocated.
std::optional<TMemoryReservation> ImageShare(uint64_t width, uint64_t height, TMemoryReservation* memory)
{
    // Four bytes a pixel, as in RGB32: 1000 × 500 pixels take 2,000,000 bytes.
    const uint64_t bytes = width * height * 4;
    if (memory) return TMemoryReservation::Take(bytes);
    // Nothing is reserved here: the empty reservation only tells "fits" from the nullopt of a
    // refusal.
    if (FitsInMemory(bytes)) return TMemoryReservation();
    return std::nullopt;
}

bool LooksLikePng(const QString& fileName)
{
    QFile file(fileName);
    // A file shorter than the eight signature bytes gives a shorter array, which compares unequal.
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}
}  // namespace

QImage AllocateImage(int width, int height, TMemoryReservation* memory)
{
    // The signs are tested first: as unsigned 64-bit numbers, -1 × -1 wraps to 1 and would pass
    // the limit. The product is formed in 64 bits because 65536 × 65536 already overflows 32.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxBmpPixels)
        throw EFractalError(QStringLiteral("%1 × %2 ピクセルの画像は扱えません").arg(width).arg(height));
    const QString noMemory =
        QStringLiteral("メモリが足りません。%1 × %2 ピクセルの画像を確保できません").arg(width).arg(height);
    std::optional<TMemoryReservation> share = ImageShare(uint64_t(width), uint64_t(height), memory);
    if (!share) throw EFractalError(noMemory);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw EFractalError(noMemory);
    image.fill(Qt::white);
    // Handed over last, so a throw above leaves the caller's reservation as it was.
    if (memory) *memory = std::move(*share);
    return image;
}

QImage LoadBitmap(const QString& fileName, TMemoryReservation* memory)
{
    const QString prefix = QStringLiteral("'%1' はビットマップとして読み込めません: ").arg(fileName);
    QFileInfo info(fileName);
    if (!info.exists()) throw EFractalError(prefix + QStringLiteral("ファイルがありません"));
    if (!info.isFile()) throw EFractalError(prefix + QStringLiteral("ファイルではありません"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw EFractalError(prefix + file.errorString());
    const qint64 size = file.size();
    if (size <= 0) throw EFractalError(prefix + QStringLiteral("空のファイルです"));
    const uchar* data = file.map(0, size);
    // Declared out here because data may point into it until DecodeBmp() is done; the mapping
    // likewise lasts only while file is open.
    QByteArray buffer;
    if (!data) {  // not mappable (a pipe, say): read it instead
        buffer = file.readAll();
        data = reinterpret_cast<const uchar*>(buffer.constData());
    }
    TBmpInfo bmp;
    switch (ParseBmp(data, size_t(size), bmp)) {
    case TBmpStatus::Ok: break;
    case TBmpStatus::NotBmp: throw EFractalError(prefix + QStringLiteral("BMP 形式ではありません"));
    case TBmpStatus::Unsupported: throw EFractalError(prefix + QStringLiteral("対応していない BMP 形式です"));
    case TBmpStatus::BadHeader: throw EFractalError(prefix + QStringLiteral("ヘッダーが壊れています"));
    case TBmpStatus::Truncated: throw EFractalError(prefix + QStringLiteral("ファイルが途中で切れています"));
    case TBmpStatus::TooLarge: throw EFractalError(prefix + QStringLiteral("画像が大きすぎます"));
    }
    QImage image;
    std::optional<TMemoryReservation> share = ImageShare(uint64_t(bmp.Width), uint64_t(bmp.Height), memory);
    // A refused share and a failed allocation both leave the image null, so one test below covers
    // them.
    if (share) image = QImage(bmp.Width, bmp.Height, QImage::Format_RGB32);
    if (image.isNull())
        throw EFractalError(prefix + QStringLiteral("メモリが足りません (%1 × %2)").arg(bmp.Width).arg(bmp.Height));
    // The row stride is passed in pixels, hence the division by 4.
    DecodeBmp(data, bmp, reinterpret_cast<uint32_t*>(image.bits()), size_t(image.bytesPerLine() / 4));
    if (memory) *memory = std::move(*share);
    return image;
}

QImage LoadPng(const QString& fileName, const QString& key, QString& text, TMemoryReservation* memory)
{
    const QString prefix = QStringLiteral("'%1' は PNG 画像として読み込めません: ").arg(fileName);
    QFileInfo info(fileName);
    if (!info.exists()) throw EFractalError(prefix + QStringLiteral("ファイルがありません"));
    if (!info.isFile()) throw EFractalError(prefix + QStringLiteral("ファイルではありません"));
    if (!LooksLikePng(fileName)) throw EFractalError(prefix + QStringLiteral("PNG 形式ではありません"));
    QImageReader reader(fileName, "png");
    // Comes from the header without decoding the pixels, so the budget is asked before read()
    // allocates them.
    const QSize size = reader.size();
    if (!size.isValid()) throw EFractalError(prefix + QStringLiteral("ヘッダーが壊れています"));
    std::optional<TMemoryReservation> share = ImageShare(uint64_t(size.width()), uint64_t(size.height()), memory);
    if (!share)
        throw EFractalError(prefix +
                            QStringLiteral("メモリが足りません (%1 × %2)").arg(size.width()).arg(size.height()));
    // The budget above is the limit; the reader's own default is far lower.
    reader.setAllocationLimit(0);
    QImage image = reader.read();
    if (image.isNull()) throw EFractalError(prefix + QStringLiteral("ファイルが壊れているか途中で切れています"));
    // The image's own text keeps its line breaks; the reader's would not.
    const QString found = image.text(key);
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    // Set only after a successful decode; a PNG without this key gives an empty text.
    text = found;
    if (memory) *memory = std::move(*share);
    return image;
}
