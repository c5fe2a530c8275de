// Writes the installed icons: <dir>/<n>x<n>/spirelle.png for every side.
#include <QDir>
#include <cstdio>

#include "app/ProgramPicture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int side : kIconSides) {
        const QString folder = QStringLiteral("%1x%1").arg(side);
        // The single arg fills both %1, so 16 gives "16x16". mkpath also succeeds for an existing
        // folder, so a second run works; the first failure ends the run, leaving the icons already
        // written.
        if (!root.mkpath(folder) || !MakeIconPicture(side).save(root.filePath(folder + "/spirelle.png"), "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon\n", side, side);
            return 1;
        }
    }
    return 0;
}
