#include "base/ImageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "base/Bmp.h"
#include "base/Error.h"
#include "base/PngText.h"
#include "base/Translation.h"

void SaveBitmap(const QImage& source, const QString& fileName)
{
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    QSaveFile file(fileName);
    const QString failed = Tr("ImageFile", "ファイル '%1' を保存できませんでした").arg(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
    const bool written = WriteBmp24(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(), image.height(),
                                    size_t(image.bytesPerLine() / 4), [&file](const void* data, size_t n) {
                                        return file.write(static_cast<const char*>(data), qint64(n)) == qint64(n);
                                    });
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFractalError(failed + QStringLiteral("\n") + reason);
    }
    if (!file.commit()) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
}

void SavePng(const QImage& image, const QString& fileName, const QList<QPair<QString, QString>>& texts)
{
    QSaveFile file(fileName);
    const QString failed = Tr("ImageFile", "ファイル '%1' を保存できませんでした").arg(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw EFractalError(failed + QStringLiteral("\n") + file.errorString());
    // Set on the image rather than the writer, whose texts lose their line
    // breaks; on a second image over the same pixels, since setText() on a
    // shared image copies every pixel first.
    QImage described(const_cast<uchar*>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                     image.format());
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
// Without a place to keep it, only whether it fits is asked.
std::optional<TMemoryReservation> ImageShare(uint64_t bytes, TMemoryReservation* memory)
{
    if (memory) return TMemoryReservation::Take(bytes);
    if (FitsInMemory(bytes)) return TMemoryReservation();
    return std::nullopt;
}

std::optional<TMemoryReservation> ImageShare(uint64_t width, uint64_t height, TMemoryReservation* memory)
{
    return ImageShare(width * height * 4, memory);
}

// What an image of that size and format allocates: rows padded to 32 bits.
uint64_t ImageBytes(QSize size, QImage::Format format)
{
    const uint64_t bits = uint64_t(QImage::toPixelFormat(format).bitsPerPixel());
    return (uint64_t(size.width()) * bits + 31) / 32 * 4 * uint64_t(size.height());
}

// A whole file's bytes, mapped where it can be (only the pages looked at
// are read), else read; throws with the prefix when there are none.
class TFileBytes {
public:
    TFileBytes(const QString& fileName, const QString& prefix) : FFile(fileName)
    {
        const QFileInfo info(fileName);
        if (!info.exists()) throw EFractalError(prefix + Tr("ImageFile", "ファイルがありません"));
        if (!info.isFile()) throw EFractalError(prefix + Tr("ImageFile", "ファイルではありません"));
        if (!FFile.open(QIODevice::ReadOnly)) throw EFractalError(prefix + FFile.errorString());
        const qint64 size = FFile.size();
        if (size <= 0) throw EFractalError(prefix + Tr("ImageFile", "空のファイルです"));
        FData = FFile.map(0, size);
        FSize = size_t(size);
        if (!FData) {  // not mappable (a pipe, say): read it instead, as far as it goes
            FBuffer = FFile.readAll();
            FData = reinterpret_cast<const uchar*>(FBuffer.constData());
            FSize = size_t(FBuffer.size());
        }
    }
    const uchar* Data() const { return FData; }
    size_t Size() const { return FSize; }

private:
    QFile FFile;
    QByteArray FBuffer;
    const uchar* FData = nullptr;
    size_t FSize = 0;
};

bool LooksLikePng(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}
}  // namespace

QImage AllocateImage(int width, int height, TMemoryReservation* memory)
{
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxBmpPixels)
        throw EFractalError(Tr("ImageFile", "%1 × %2 ピクセルの画像は扱えません").arg(width).arg(height));
    const QString noMemory =
        Tr("ImageFile", "メモリが足りません。%1 × %2 ピクセルの画像を確保できません").arg(width).arg(height);
    std::optional<TMemoryReservation> share = ImageShare(uint64_t(width), uint64_t(height), memory);
    if (!share) throw EFractalError(noMemory);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw EFractalError(noMemory);
    image.fill(Qt::white);
    if (memory) *memory = std::move(*share);
    return image;
}

QImage LoadBitmap(const QString& fileName, TMemoryReservation* memory)
{
    const QString prefix = Tr("ImageFile", "'%1' はビットマップとして読み込めません: ").arg(fileName);
    const TFileBytes bytes(fileName, prefix);
    const uchar* data = bytes.Data();
    TBmpInfo bmp;
    switch (ParseBmp(data, bytes.Size(), bmp)) {
    case TBmpStatus::Ok: break;
    case TBmpStatus::NotBmp: throw EFractalError(prefix + Tr("ImageFile", "BMP 形式ではありません"));
    case TBmpStatus::Unsupported: throw EFractalError(prefix + Tr("ImageFile", "対応していない BMP 形式です"));
    case TBmpStatus::BadHeader: throw EFractalError(prefix + Tr("ImageFile", "ヘッダーが壊れています"));
    case TBmpStatus::Truncated: throw EFractalError(prefix + Tr("ImageFile", "ファイルが途中で切れています"));
    case TBmpStatus::TooLarge: throw EFractalError(prefix + Tr("ImageFile", "画像が大きすぎます"));
    }
    QImage image;
    std::optional<TMemoryReservation> share = ImageShare(uint64_t(bmp.Width), uint64_t(bmp.Height), memory);
    if (share) image = QImage(bmp.Width, bmp.Height, QImage::Format_RGB32);
    if (image.isNull())
        throw EFractalError(prefix + Tr("ImageFile", "メモリが足りません (%1 × %2)").arg(bmp.Width).arg(bmp.Height));
    DecodeBmp(data, bmp, reinterpret_cast<uint32_t*>(image.bits()), size_t(image.bytesPerLine() / 4));
    if (memory) *memory = std::move(*share);
    return image;
}

QString ReadPngText(const QString& fileName, const QString& key, const QString& prefix)
{
    // Mapped: only the pages of the chunks before the image data are read.
    const TFileBytes bytes(fileName, prefix);
    TPngHeader header;
    std::string text;
    switch (ReadPngText(bytes.Data(), bytes.Size(), key.toStdString(), header, text)) {
    case TPngTextStatus::Ok: break;
    case TPngTextStatus::NotPng: throw EFractalError(prefix + Tr("ImageFile", "PNG 形式ではありません"));
    case TPngTextStatus::Truncated: throw EFractalError(prefix + Tr("ImageFile", "ファイルが途中で切れています"));
    case TPngTextStatus::Broken: throw EFractalError(prefix + Tr("ImageFile", "ファイルが壊れています"));
    }
    return QString::fromStdString(text);
}

QImage LoadPng(const QString& fileName, const QString& key, QString& text, TMemoryReservation* memory)
{
    const QString prefix = Tr("ImageFile", "'%1' は PNG 画像として読み込めません: ").arg(fileName);
    QFileInfo info(fileName);
    if (!info.exists()) throw EFractalError(prefix + Tr("ImageFile", "ファイルがありません"));
    if (!info.isFile()) throw EFractalError(prefix + Tr("ImageFile", "ファイルではありません"));
    if (!LooksLikePng(fileName)) throw EFractalError(prefix + Tr("ImageFile", "PNG 形式ではありません"));
    QImageReader reader(fileName, "png");
    const QSize size = reader.size();
    if (!size.isValid()) throw EFractalError(prefix + Tr("ImageFile", "ヘッダーが壊れています"));
    // Charged as allocated: the image as the reader decodes it (8 bytes a
    // pixel for 16 bits a channel), and the copy it is then turned into.
    const QImage::Format decoded = reader.imageFormat();
    const uint64_t kept = uint64_t(size.width()) * uint64_t(size.height()) * 4;
    const uint64_t peak = decoded == QImage::Format_RGB32 ? kept : kept + ImageBytes(size, decoded);
    std::optional<TMemoryReservation> share = ImageShare(peak, memory);
    if (!share)
        throw EFractalError(prefix +
                            Tr("ImageFile", "メモリが足りません (%1 × %2)").arg(size.width()).arg(size.height()));
    // The budget above is the limit; the reader's own default is far lower.
    reader.setAllocationLimit(0);
    QImage image = reader.read();
    if (image.isNull()) throw EFractalError(prefix + Tr("ImageFile", "ファイルが壊れているか途中で切れています"));
    // The image's own text keeps its line breaks; the reader's would not.
    const QString found = image.text(key);
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    text = found;
    share->ShrinkTo(kept);
    if (memory) *memory = std::move(*share);
    return image;
}
