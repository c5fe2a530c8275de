/*
 * Decides which frame files in a folder belong to a definition, and keeps files of another from
 * being overwritten or mixed in. The link is a digest: the SHA-256 of the definition's text, which
 * each frame carries as a PNG text. ClaimFrameFolder ties a folder to a definition before frames
 * are written, and FinishedFrame then tells for a single file whether it can stand, must be made
 * again or must not be touched. ListFrames is the reading side and accepts only a gapless run of
 * equal size.
 */
#include "render/FrameFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <map>
#include <unistd.h>

#include "base/ImageFile.h"
#include "base/Memory.h"
#include "image/ImageSaving.h"
#include "image/SavedView.h"
#include "render/RenderError.h"
#include "base/Translation.h"

QString FrameFileName(int index) { return QStringLiteral("frame-%1.png").arg(index, 5, 10, QLatin1Char('0')); }

namespace {
// The frame files of a folder by index.
std::map<int, QString> FrameFiles(const QDir& dir)
{
    // Exactly five digits and nothing after ".png", as FrameFileName pads them: "frame-42.png" or
    // a copy still named "frame-00042.png.part" is not taken for a frame.
    static const QRegularExpression name(QStringLiteral("^frame-(\\d{5})\\.png$"));
    // The map orders the frames by number whatever order the directory lists them in; ListFrames
    // relies on this to find gaps.
    std::map<int, QString> found;
    for (const QString& entry : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch()) found[m.captured(1).toInt()] = dir.filePath(entry);
    }
    return found;
}

// The digest a frame file names (empty for none); nothing for a file that
// is no whole PNG up to its texts: damaged, it holds no finished work.
std::optional<QString> DigestOfFrame(const QString& path)
{
    QString digest;
    // Three outcomes must stay apart: a digest, an empty string for a readable PNG that names
    // none, and nothing for a file that cannot be read.
    if (!ErrorOf([&] { digest = ReadPngText(path, QString::fromLatin1(kFrameDefinitionKey), QString()); }).isEmpty())
        return std::nullopt;
    return digest;
}

// Whether a frame file is one of another definition's (or of none).
bool Foreign(const QString& path, const QString& digest)
{
    const std::optional<QString> named = DigestOfFrame(path);
    // A damaged file is not foreign, so it may be replaced; a readable PNG without a digest is
    // foreign, since the empty string differs from every digest.
    return named && *named != digest;
}

}  // namespace

std::optional<TSavedView> FrameViewOf(const QString& path, const QString& digest)
{
    // A file without a readable digest compares unequal to any string, so this one test turns away
    // damaged and foreign files alike.
    if (!QFileInfo::exists(path) || DigestOfFrame(path) != digest) return std::nullopt;
    TSavedView view;
    if (!ErrorOf([&] { view = ReadSavedView(path); }).isEmpty()) return std::nullopt;
    return view;
}

namespace {
QString StartAnotherFolder() { return Tr("FrameFolder", "別のフォルダーを -o で指定してください"); }

QString ForeignFrame(const QString& folder, const QString& path)
{
    return Tr("FrameFolder", "フォルダー '%1' のコマ '%2' はこの定義のコマではありません（上書きしません）。%3")
        .arg(folder, path, StartAnotherFolder());
}

QString DefinitionText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EUsageError(Tr("FrameFolder", "定義 '%1' を読めません: %2").arg(path, file.errorString()));
    // At most 1 MiB (1 << 20 bytes) is read, so that a huge file under the definition's name
    // cannot fill the memory.
    const QByteArray bytes = file.read(1 << 20);
    return QString::fromUtf8(bytes);
}
}  // namespace

std::optional<TFolderDefinition> FolderDefinitionOf(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFolderDefinitionName));
    if (!QFileInfo(path).isFile()) return std::nullopt;
    TFolderDefinition definition;
    std::string error;
    if (!ParseFolderDefinition(DefinitionText(path).toStdString(), definition, error))
        throw EUsageError(Tr("FrameFolder", "定義 '%1' が壊れています: %2").arg(path, QString::fromStdString(error)));
    return definition;
}

QString DefinitionDigest(const TFolderDefinition& definition)
{
    // The digest is taken over the written text, so a change to what WriteFolderDefinition puts
    // out, even in spacing, makes the frames already on disk foreign to the same definition.
    const QByteArray text = QByteArray::fromStdString(WriteFolderDefinition(definition));
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// The order matters: an existing definition is compared first, then every frame file is checked,
// and only then is a definition written. A refusal up to that point leaves the folder as it was.
QString ClaimFrameFolder(const QString& folder, const TFolderDefinition& definition)
{
    const QDir dir(folder);
    const QString path = dir.filePath(QString::fromLatin1(kFolderDefinitionName));
    const std::string mine = WriteFolderDefinition(definition);
    auto compare = [&] {
        const std::string held = DefinitionText(path).toStdString();
        std::string heldLine, mineLine;
        // FirstDifference returning false means the texts agree; otherwise it fills in the two
        // lines that the message quotes.
        if (!FirstDifference(held, mine, heldLine, mineLine)) return;
        throw EUsageError(
            Tr("FrameFolder",
               "フォルダー '%1' には別のコマがあります（最初の違い: フォルダーは '%2'、"
               "この実行は '%3'）。何も書いていません。%4（このフォルダーを続けるには "
               "spirelle-render resume %1）")
                .arg(folder, QString::fromStdString(heldLine), QString::fromStdString(mineLine), StartAnotherFolder()));
    };
    const bool known = QFileInfo(path).exists();
    if (known) compare();
    const QString digest = DefinitionDigest(definition);
    // Frames that name no definition or another are never overwritten.
    for (const auto& [index, file] : FrameFiles(dir))
        if (Foreign(file, digest)) throw EUsageError(ForeignFrame(folder, file));
    if (known) return digest;
    // Written under a temporary name and linked in: the link fails where
    // another shard's definition got there first, which is then compared.
    QTemporaryFile temp(dir.filePath(QStringLiteral(".spirelle-frames-XXXXXX")));
    const QByteArray bytes = QByteArray::fromStdString(mine);
    // The text must be complete and on disk before it gets its final name, because another shard
    // may read the definition as soon as the link exists.
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush() || fsync(temp.handle()) != 0)
        throw EFractalError(Tr("FrameFolder", "定義 '%1' を書けません: %2").arg(path, temp.errorString()));
    // Unlike a rename, link never replaces an existing file; it fails with EEXIST. The temporary
    // name goes away with QTemporaryFile, while the linked name keeps the content.
    if (link(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        if (errno != EEXIST)
            throw EFractalError(
                Tr("FrameFolder", "定義 '%1' を書けません: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        // Losing the race is no error as long as the winner wrote the same definition; both shards
        // then go on with the same digest.
        compare();
    }
    return digest;
}

TFrameList ListFrames(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) throw EUsageError(Tr("FrameFolder", "フォルダー '%1' がありません").arg(folder));
    const std::map<int, QString> found = FrameFiles(dir);
    const std::optional<TFolderDefinition> definition = FolderDefinitionOf(folder);
    if (definition) {
        const QString digest = DefinitionDigest(*definition);
        // With a definition the expected count is known, so frames missing at the end are noticed
        // too; the gap check further down cannot see those.
        for (int k = 0; k < definition->Frames; ++k)
            if (!found.count(k))
                throw EUsageError(Tr("FrameFolder", "フォルダー '%1' にコマ %2 がありません（定義では %3 コマ）")
                                      .arg(folder, FrameFileName(k))
                                      .arg(definition->Frames));
        // A frame past the end is refused as well: with 10 frames the last is frame-00009.png, and
        // frame-00010.png does not belong.
        for (const auto& [index, file] : found)
            if (index >= definition->Frames || DigestOfFrame(file) != digest)
                throw EUsageError(
                    Tr("FrameFolder", "フォルダー '%1' のコマ '%2' はこのフォルダーの定義のコマではありません")
                        .arg(folder, file));
    }
    if (found.empty())
        throw EUsageError(Tr("FrameFolder", "フォルダー '%1' にコマ（frame-00000.png …）がありません").arg(folder));
    TFrameList list;
    int expected = 0;
    for (const auto& [index, path] : found) {
        // With frames 0, 1 and 3 the third entry has index 3 where 2 is expected, and the message
        // names frame-00002.png.
        if (index != expected)
            throw EUsageError(
                Tr("FrameFolder", "フォルダー '%1' にコマ %2 がありません").arg(folder, FrameFileName(expected)));
        ++expected;
        // The header only: the pixels are read one frame at a time later.
        QImageReader reader(path, "png");
        const QSize size = reader.size();
        if (!size.isValid()) throw EUsageError(Tr("FrameFolder", "コマ '%1' は PNG として読めません").arg(path));
        // The first frame sets the size that all later ones must match.
        if (list.Files.isEmpty()) list.Size = size;
        else if (size != list.Size)
            throw EUsageError(Tr("FrameFolder", "コマの大きさが揃っていません: '%1' は %2 × %3、最初のコマは %4 × %5")
                                  .arg(path)
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(list.Size.width())
                                  .arg(list.Size.height()));
        list.Files.push_back(path);
    }
    return list;
}

QImage LoadFrame(const QString& path, TMemoryReservation* memory)
{
    QString text;
    QImage image = LoadPng(path, QString::fromLatin1(kSavedViewKey), text, memory);
    // Callers get one pixel layout whatever the PNG held.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

std::optional<QImage> FinishedFrame(const QString& path, const QString& expected, const QString& digest, int w, int h,
                                    TMemoryReservation* memory)
{
    // Nothing returned means that the frame is to be made, whether it is missing, damaged or of
    // another view or size. Foreign files are sorted out before that and throw, because a caller
    // that gets nothing goes on to write to this path.
    if (!QFileInfo(path).exists()) return std::nullopt;
    if (Foreign(path, digest)) throw EUsageError(ForeignFrame(QFileInfo(path).path(), path));
    QString text;
    QImage image;
    if (!ErrorOf([&] { image = LoadPng(path, QString::fromLatin1(kSavedViewKey), text, memory); }).isEmpty())
        return std::nullopt;
    // The view text is compared whole, so a frame rendered with any other saved setting does not
    // count as finished.
    if (text != expected || image.width() != w || image.height() != h) return std::nullopt;
    return image;
}
