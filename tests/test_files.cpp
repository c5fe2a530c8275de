// File plumbing without windows: the type rule every file dialog follows,
// the PNG text reader (which never decodes an image), and PNG saving that
// does not copy the image, and an image and its raw counts replaced as a
// pair.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "base/Error.h"
#include "base/FilePair.h"
#include "base/ImageFile.h"
#include "base/PngText.h"
#include "widgets/FileTypes.h"

namespace {
// The third field is the number that comes back as Type. The first entry also serves as the
// fallback: a filter matching no entry gives type 0 and the suffix bmp. The filter texts must stay
// identical to those in the cases below, since they are what selects an entry.
const QList<TFileType> kSheetTypes{{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QStringLiteral("bmp"), 0},
                                   {QStringLiteral("PNG (*.png)"), QStringLiteral("png"), 1},
                                   {QStringLiteral("MP4 動画 (*.mp4)"), QStringLiteral("mp4"), 2},
                                   {QStringLiteral("アニメーション PNG (*.apng)"), QStringLiteral("apng"), 3}};

// A PNG chunk with its length and checksum.
std::string Chunk(const char* type, const std::string& body)
{
    std::string out;
    const uint32_t n = uint32_t(body.size());
    // PNG numbers go out highest byte first, so a body of 13 bytes gives 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out += char((n >> shift) & 0xFF);
    // The type must have four characters, as exactly four are read. The checksum covers type and
    // body but not the length, hence the separate string.
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8) out += char((crc >> shift) & 0xFF);
    return out;
}

// Four bytes, highest first: 16000 is 0x3E80 and becomes 00 00 3E 80.
std::string Be(uint32_t v)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
    return out;
}

std::string Deflated(const std::string& text)
{
    // size is the room available on the way in and the bytes really written on the way out.
    // Without the resize below, the unused zeros of the worst-case buffer would become part of the
    // chunk.
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    out.resize(size);
    return out;
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
// The body is 13 bytes, so the whole chunk is 4 + 4 + 13 + 4 = 25 bytes; the offsets written as 8
// + 25 below rely on that. The explicit length 5 keeps the zero bytes, at which a plain C string
// would end.
std::string Header(uint32_t w, uint32_t h)
{
    return Chunk("IHDR", Be(w) + Be(h) + std::string("\x08\x00\x00\x00\x00", 5));
}
// These data need not fit the size in the header; the same chunk follows a 16000 x 9000 header
// below, because the reader does not decode pixels.
const std::string kData = Chunk("IDAT", Deflated(std::string(3, '\0')));
const std::string kEnd = Chunk("IEND", "");

// Looks up the fixed keyword "Key", so chunks under another keyword must not end up in text.
TPngTextStatus Read(const std::string& file, std::string& text, TPngHeader& header)
{
    return ReadPngText(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "Key", header, text);
}
}  // namespace

TEST(FileTypes, ATypedSuffixOfAnOfferedTypeDecidesOtherwiseTheSelectedType)
{
    struct Case {
        const char* selected;
        const char* typed;
        TFileAccess access;
        const char* file;
        int type;
    };
    // Only a suffix from the list counts as one: x.ico keeps its name and gains .png. A dot in a
    // folder name is no suffix, and a trailing dot is not doubled, so "dotted." becomes
    // dotted.png. When opening, the name must come back unchanged even if its suffix is unknown.
    const Case cases[] = {
        {"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)", "typed.mp4", TFileAccess::Save, "typed.mp4", 2},
        {"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)", "/tmp/a.b/Upper.PNG", TFileAccess::Save, "/tmp/a.b/Upper.PNG", 1},
        {"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)", "plain", TFileAccess::Save, "plain.bmp", 0},
        {"PNG (*.png)", "plain", TFileAccess::Save, "plain.png", 1},
        {"PNG (*.png)", "x.ico", TFileAccess::Save, "x.ico.png", 1},
        {"PNG (*.png)", "dotted.", TFileAccess::Save, "dotted.png", 1},
        {"PNG (*.png)", "/tmp/a.b/plain", TFileAccess::Save, "/tmp/a.b/plain.png", 1},
        {"アニメーション PNG (*.apng)", "zoom.apng", TFileAccess::Save, "zoom.apng", 3},
        {"MP4 動画 (*.mp4)", "zoom.png", TFileAccess::Save, "zoom.png", 1},
        {"no such filter", "zoom", TFileAccess::Save, "zoom.bmp", 0},
        // Opening: the file is the one chosen; its suffix or the filter says how to read it.
        {"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)", "sheet.png", TFileAccess::Open, "sheet.png", 1},
        {"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)", "sheet.dat", TFileAccess::Open, "sheet.dat", 0},
        {"PNG (*.png)", "sheet.dat", TFileAccess::Open, "sheet.dat", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TChosenFile chosen =
            ChooseFileType(kSheetTypes, QString::fromUtf8(c.typed), QString::fromUtf8(c.selected), c.access);
        EXPECT_EQ(chosen.FileName, QString::fromUtf8(c.file));
        EXPECT_EQ(chosen.Type, c.type);
    }
}

TEST(PngText, TextsOfEveryKindComeBackWithTheirLineBreaks)
{
    const std::string text = "Spirelle view 1\nkind TfrmManderu\n";
    struct Case {
        const char* name;
        std::string chunk;
    };
    // The explicit lengths count the embedded zero bytes. After the keyword and its zero, zTXt has
    // one method byte; iTXt has a compression flag, a method, then a language and a translated
    // keyword, each ended by a zero. That makes 3 + 5 = 8 bytes with both empty, and 10 with the
    // language "en".
    const Case cases[] = {
        {"tEXt", Chunk("tEXt", std::string("Key\0", 4) + text)},
        {"zTXt", Chunk("zTXt", std::string("Key\0\0", 5) + Deflated(text))},
        {"iTXt", Chunk("iTXt", std::string("Key\0\0\0\0\0", 8) + text)},
        {"iTXt compressed", Chunk("iTXt", std::string("Key\0\1\0en\0\0", 10) + Deflated(text))},
    };
    std::string got;
    TPngHeader header;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A text under a different keyword comes first, so the reader has to go on past it.
        const std::string other = Chunk("tEXt", std::string("Other\0", 6) + "x");
        ASSERT_EQ(Read(kSignature + Header(16000, 9000) + other + c.chunk + kData + kEnd, got, header),
                  TPngTextStatus::Ok);
        EXPECT_EQ(got, text);
        EXPECT_EQ(header.Width, 16000u);
        EXPECT_EQ(header.Height, 9000u);
    }
    // The image data are not looked at: cut short, the text still reads.
    got.clear();
    // Ten bytes of the chunk are its length, its type and two bytes of data: enough to see that
    // the image data begin.
    EXPECT_EQ(Read(kSignature + Header(1, 1) + cases[0].chunk + kData.substr(0, 10), got, header), TPngTextStatus::Ok);
    EXPECT_EQ(got, text);
    // Without the key, or only after the image data: no text, no error.
    got = "stale";
    EXPECT_EQ(
        Read(kSignature + Header(1, 1) + kData + Chunk("tEXt", std::string("Key\0", 4) + text) + kEnd, got, header),
        TPngTextStatus::Ok);
    EXPECT_EQ(got, "");
}

TEST(PngText, DamagedFilesAreRefusedWithTheirReason)
{
    const std::string text = Chunk("tEXt", std::string("Key\0", 4) + "v");
    std::string badCrc = kSignature + Header(1, 1) + text + kData + kEnd;
    // Past the signature (8) and header (25), offset 10 skips the chunk's length and type and
    // lands on the "y" of "Key", which becomes "x". The keyword no longer matches, yet the file
    // must still be refused for its checksum.
    badCrc[8 + 25 + 10] ^= 1;  // a letter of the text
    // One byte over the limit once inflated, though the chunk itself is small, so the limit has to
    // apply to the inflated length.
    std::string bomb = Chunk("zTXt", std::string("Key\0\0", 5) + Deflated(std::string(kMaxPngText + 1, 'a')));
    std::string cut = Deflated("some text that goes on");
    // Removes the four-byte checksum of the zlib stream and two bytes before it. Chunk then
    // computes a valid CRC over the shortened body, so only inflating can reveal the damage.
    cut.resize(cut.size() - 6);
    struct Case {
        const char* name;
        std::string file;
        TPngTextStatus status;
    };
    // Truncated means the bytes end before image data are reached, even if a complete text was
    // already read. Broken means the bytes present are wrong: a length of 0x80000000 is above
    // PNG's maximum of 2^31 - 1 and is refused as such, not as a missing body.
    const Case cases[] = {
        {"empty", "", TPngTextStatus::NotPng},
        {"a bitmap", "BM" + std::string(60, '\0'), TPngTextStatus::NotPng},
        {"signature only", kSignature, TPngTextStatus::Truncated},
        {"cut in the header", (kSignature + Header(1, 1)).substr(0, 20), TPngTextStatus::Truncated},
        {"no image data", kSignature + Header(1, 1) + text, TPngTextStatus::Truncated},
        {"cut in a text", (kSignature + Header(1, 1) + text).substr(0, 8 + 25 + 9), TPngTextStatus::Truncated},
        {"wrong checksum", badCrc, TPngTextStatus::Broken},
        {"header not first", kSignature + text + Header(1, 1) + kData, TPngTextStatus::Broken},
        {"zero width", kSignature + Header(0, 1) + kData, TPngTextStatus::Broken},
        {"huge length", kSignature + Header(1, 1) + Be(0x80000000u) + "tEXt", TPngTextStatus::Broken},
        {"text too long", kSignature + Header(1, 1) + bomb + kData, TPngTextStatus::Broken},
        {"stream cut short", kSignature + Header(1, 1) + Chunk("zTXt", std::string("Key\0\0", 5) + cut) + kData,
         TPngTextStatus::Broken},
        {"no keyword end", kSignature + Header(1, 1) + Chunk("tEXt", "Key") + kData, TPngTextStatus::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got;
        TPngHeader header;
        EXPECT_EQ(Read(c.file, got, header), c.status);
    }
}

// The texts go into the file without a copy of the image: a sheet near the
// memory budget can still be saved.
TEST(PngText, SavingWithTextsCopiesNoPixels)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer maps shadow memory for every byte the writer reads,
    // which the peak counts; the other builds measure it.
    GTEST_SKIP() << "the peak memory includes ThreadSanitizer's shadow of the pixels read";
#endif
    QTemporaryDir dir;
    QImage image(6000, 6000, QImage::Format_RGB32);  // 144 MB
    // Filling touches every page, so the image is already resident when the first peak is taken
    // and does not count as growth.
    image.fill(0x123456);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const QString file = dir.filePath(QStringLiteral("big.png"));
    SavePng(image, file, {{QStringLiteral("Key"), QStringLiteral("line 1\nline 2\n")}});
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is a high-water mark, in KB on Linux. A copy of the pixels would add about 140,600
    // KB, well over the 49,152 allowed here.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 48 * 1024) << "KB more at the peak";
    EXPECT_EQ(ReadPngText(file, QStringLiteral("Key"), QString()), QStringLiteral("line 1\nline 2\n"));
}

namespace {
// A file that cannot be opened reads as empty, so comparing with a non-empty text also checks that
// the file exists.
QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one, not the calling test. The bytes are
// flushed when f is destroyed on return.
void Write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
}  // namespace

// Two files replaced as a pair: both or neither. A rename that fails (here
// the second target is a folder that is not empty) puts the first target's
// old file back, or removes the first where there was none, and leaves no
// temporary or kept file behind.
TEST(FilePair, APairIsReplacedWholeOrNotAtAll)
{
    struct Case {
        const char* name;
        // Concerns the PNG only; something stands at the second target in each case, either a file
        // or a folder.
        bool firstExists;
        bool secondBlocked;
    };
    for (const Case c :
         {Case{"both replaced", true, false}, Case{"both new", false, false},
          Case{"second fails, first put back", true, true}, Case{"second fails, first removed again", false, true}}) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the listing at the end shows only what this case left
        // behind.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("image.png")), exr = dir.filePath(QStringLiteral("image.exr"));
        if (c.firstExists) Write(png, "old png");
        if (c.secondBlocked) {
            // The subfolder makes the target a non-empty folder, which a rename cannot replace.
            QDir().mkpath(exr + QStringLiteral("/inside"));
        } else {
            Write(exr, "old exr");
        }
        const QString pngTemp = TemporaryBeside(png), exrTemp = TemporaryBeside(exr);
        EXPECT_NE(pngTemp, png);
        Write(pngTemp, "new png");
        Write(exrTemp, "new exr");
        // Pairs are temporary file first, target second. The PNG comes first so that its
        // replacement has to be undone when the second one fails.
        const QString error = ErrorOf([&] { ReplaceTogether({{pngTemp, png}, {exrTemp, exr}}); });
        if (c.secondBlocked) {
            // Only the start is compared, since the reason after the colon comes from the failure
            // itself. The name must be that of the second target.
            EXPECT_TRUE(error.startsWith(QStringLiteral("'%1' を置き換えられません: ").arg(exr)))
                << error.toStdString();
            EXPECT_EQ(QFileInfo::exists(png), c.firstExists);
            if (c.firstExists) EXPECT_EQ(Contents(png), "old png");
            EXPECT_TRUE(QFileInfo(exr).isDir());
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(Contents(png), "new png");
            EXPECT_EQ(Contents(exr), "new exr");
        }
        // Nothing but the two names.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            c.firstExists || !c.secondBlocked ? (QStringList{"image.exr", "image.png"}) : QStringList{"image.exr"});
    }
}
