// spirelle-render: images, zoom sequences, videos and sheets without a
// window or a display.
#include <QCoreApplication>
#include <clocale>

#include "base/Memory.h"
#include "base/Translation.h"
#include "render/Commands.h"
#include "render/Console.h"
#include "render/StopSignal.h"
#include "base/Translation.h"

namespace {
// The toolkit's own warnings (a damaged PNG that is about to be rendered
// again, say) would only muddle the renderer's lines.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) SayError(message);
}
}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietMessages);
    std::setlocale(LC_ALL, "");
    QCoreApplication app(argc, argv);
    UseLanguage(LanguageFromEnvironment());
    ImageMemoryBudget();  // read the process's limits before any buffer is taken
    InstallStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    TRenderArgs parsed;
    std::string error;
    if (!ParseRenderArgs(args, parsed, error)) {
        SayError(QString::fromStdString(error));
        SayLine(Tr("main", "使い方は spirelle-render --help で表示します"));
        return 2;
    }
    return RunRenderCommand(parsed);
}
