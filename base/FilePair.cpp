/*
 * Swaps finished temporaries into place by rename, recording each completed step so that a later
 * failure can be rolled back before the error is thrown. The old files' links go only after the
 * last rename has succeeded.
 */
#include "base/FilePair.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "base/Error.h"
#include "base/Translation.h"

namespace {
QByteArray Encoded(const QString& name) { return QFile::encodeName(name); }

QString Reason() { return QString::fromLocal8Bit(std::strerror(errno)); }
}  // namespace

QString TemporaryBeside(const QString& target)
{
    // Process 42 turns a.png into a.png.42.part; staying in the target's folder keeps the later
    // rename within one file system.
    return target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
}

void ReplaceTogether(const QList<QPair<QString, QString>>& files)
{
    struct TDone {
        QString Target;
        QString Old;  // the old file's link, or empty where there was none
    };
    QList<TDone> done;
    auto undo = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            // Renaming the link over the target restores the old file and uses up the link.
            if (it->Old.isEmpty()) std::remove(Encoded(it->Target).constData());
            else std::rename(Encoded(it->Old).constData(), Encoded(it->Target).constData());
        }
        for (const auto& [temporary, target] : files) std::remove(Encoded(temporary).constData());
    };
    for (const auto& [temporary, target] : files) {
        TDone step{target, QString()};
        if (QFileInfo(target).isFile()) {
            step.Old = target + QStringLiteral(".%1.old").arg(QCoreApplication::applicationPid());
            // A leftover of this name would make link() fail.
            std::remove(Encoded(step.Old).constData());
            if (link(Encoded(target).constData(), Encoded(step.Old).constData()) != 0) {
                // Taken before undo(), whose own calls may overwrite errno.
                const QString reason = Reason();
                undo();
                throw EFractalError(Tr("FilePair", "'%1' を置き換えられません: %2").arg(target, reason));
            }
        }
        if (std::rename(Encoded(temporary).constData(), Encoded(target).constData()) != 0) {
            const QString reason = Reason();
            // This step is not in done yet, so undo() would leave its link behind.
            if (!step.Old.isEmpty()) std::remove(Encoded(step.Old).constData());
            undo();
            throw EFractalError(Tr("FilePair", "'%1' を置き換えられません: %2").arg(target, reason));
        }
        done.push_back(step);
    }
    for (const TDone& step : done)
        if (!step.Old.isEmpty()) std::remove(Encoded(step.Old).constData());
}
