// The BMP reader against Qt's own on every stored seed, and its refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "base/Bmp.h"

#ifndef SPIRELLE_CORPUS
#error "SPIRELLE_CORPUS must name the seed corpus folder"
#endif

// A seed that ParseBmp refuses is skipped, not failed; one it accepts must also load in Qt, with
// the same size and the same colours.
TEST(BmpReader, DecodesEverySeedLikeQt)
{
    const QDir dir(QStringLiteral(SPIRELLE_CORPUS));
    int decoded = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        TBmpInfo info;
        const TBmpStatus status =
            ParseBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), info);
        if (status != TBmpStatus::Ok) continue;
        QImage mine(info.Width, info.Height, QImage::Format_RGB32);
        // The stride is passed in pixels: QImage gives it in bytes, and Format_RGB32 takes 4 bytes
        // a pixel.
        DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), info, reinterpret_cast<uint32_t*>(mine.bits()),
                  size_t(mine.bytesPerLine() / 4));
        const QImage qt = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(qt.isNull()) << name.toStdString();
        ASSERT_EQ(qt.size(), mine.size()) << name.toStdString();
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x)
                ASSERT_EQ(mine.pixel(x, y) & 0xFFFFFF, qt.pixel(x, y) & 0xFFFFFF)
                    << name.toStdString() << " " << x << "," << y;
        ++decoded;
    }
    // Without this floor the test would pass on an empty folder, or with a parser that refuses
    // everything.
    EXPECT_GE(decoded, 18);
}

TEST(BmpReader, RefusesDamagedAndHostileHeaders)
{
    auto status = [](const QByteArray& b) {
        TBmpInfo info;
        return ParseBmp(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()), info);
    };
    QFile f(QStringLiteral(SPIRELLE_CORPUS "/rgb24_bu.bmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    EXPECT_EQ(status(good), TBmpStatus::Ok);
    EXPECT_EQ(status(QByteArray()), TBmpStatus::NotBmp);
    EXPECT_EQ(status(QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000000000", 36)), TBmpStatus::NotBmp);
    EXPECT_EQ(status(good.left(good.size() - 7)), TBmpStatus::Truncated);
    // With 20 bytes left the headers themselves are cut off, which counts as NotBmp; Truncated
    // above is for whole headers with missing pixel data.
    EXPECT_EQ(status(good.left(20)), TBmpStatus::NotBmp);
    // The copy shares its bytes with good until data() detaches it, so good stays intact for the
    // later cases. In a BMP the width is at byte 18, the height at 22 and the offset of the pixel
    // data at 10.
    QByteArray huge = good;
    const int32_t side = 100000;
    memcpy(huge.data() + 18, &side, 4);
    memcpy(huge.data() + 22, &side, 4);
    // 100000 x 100000 is 10,000,000,000 pixels, a product that does not fit in 32 bits.
    EXPECT_EQ(status(huge), TBmpStatus::TooLarge);
    QByteArray wide = good;
    const int32_t w = 30000, h = 30000;  // fewer pixels than the cap, far more than the data
    memcpy(wide.data() + 18, &w, 4);
    memcpy(wide.data() + 22, &h, 4);
    EXPECT_EQ(status(wide), TBmpStatus::Truncated);
    QByteArray zero = good;
    memset(zero.data() + 18, 0, 4);
    EXPECT_EQ(status(zero), TBmpStatus::BadHeader);
    QByteArray offset = good;
    // Still positive as a signed 32-bit number, but far past the end of the file.
    const uint32_t far = 0x7FFFFFF0;
    memcpy(offset.data() + 10, &far, 4);
    EXPECT_EQ(status(offset), TBmpStatus::Truncated);
}
