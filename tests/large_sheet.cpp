// The largest sheet the dialogs offer: 300 frames of 1200 pixels, a 20400 x
// 21600 bitmap of about 1.3 GB. Saved and loaded back through the playback
// dialog. Not part of the everyday run (see the README).
#include <QElapsedTimer>
#include <QFile>

#include "base/ImageFile.h"
#include "core/SequenceMath.h"
#include "playback/LoadSequence.h"
#include "sequence/CellBox.h"
#include "sequence/SequenceProgress.h"
#include <QLineEdit>

#include "tests/TestSupport.h"

using LargeSheetTest = AppTest;

namespace {
QRgb FrameColour(int k) { return qRgb(k & 0xFF, (k * 7) & 0xFF, 255 - (k & 0xFF)); }
}  // namespace

TEST_F(LargeSheetTest, ThreeHundredFramesOf1200PixelsSaveAndLoadBack)
{
    constexpr int kFrames = 300, kSide = 1200;
    const TSheetLayout layout = SheetLayout(kFrames);
    ASSERT_EQ(layout.Columns, 17);
    ASSERT_EQ(layout.Rows, 18);
    QElapsedTimer t;
    t.start();
    QImage sheet = AllocateImage(layout.Columns * kSide, layout.Rows * kSide);
    for (int y = 0; y < sheet.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            const int k = (y / kSide) * layout.Columns + x / kSide;
            if (k < kFrames) line[x] = FrameColour(k) ^ ((x ^ y) & 1);
        }
    }
    const qint64 made = t.restart();
    SaveBitmap(sheet, QStringLiteral("large.bmp"));
    const qint64 saved = t.restart();
    EXPECT_EQ(QFile(QStringLiteral("large.bmp")).size(), 54 + qint64(20400) * 3 * 21600);

    frmLoadSequence->edtWidth->setText(QStringLiteral("1200"));
    frmLoadSequence->edtPicCnt->setText(QStringLiteral("300"));
    frmLoadSequence->LoadSheet(QStringLiteral("large.bmp"));
    const qint64 loaded = t.restart();
    ASSERT_EQ(frmLoadSequence->Image1->Image().size(), sheet.size());
    EXPECT_EQ(frmLoadSequence->FColumns, 17);
    for (int y = 0; y < sheet.height(); ++y)
        ASSERT_EQ(memcmp(sheet.constScanLine(y), frmLoadSequence->Image1->Image().constScanLine(y),
                         size_t(sheet.width()) * 4),
                  0)
            << y;
    // The last frame plays from its cell; the six cells after it are white.
    frmLoadSequence->FAniIndex = 299;
    frmLoadSequence->Timer1Timer();
    EXPECT_EQ(frmLoadSequence->PaintBox1->Frame().pixel(2, 2) | 1, FrameColour(299) | 1);
    EXPECT_EQ(frmLoadSequence->FAniIndex, 0);
    std::printf("made %lld ms, saved %lld ms, loaded %lld ms\n", made, saved, loaded);
    QFile::remove(QStringLiteral("large.bmp"));
}
