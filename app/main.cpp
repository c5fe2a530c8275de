#include "app/Main.h"
#include "base/Memory.h"
#include "base/Translation.h"
#include "app/Startup.h"
#include "widgets/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SpeakLanguage(LanguageFromEnvironment());
    ImageMemoryBudget();  // read the process's limits before any buffer is taken
    CreateForms();
    frmMain->show();
    const int result = app.exec();
    DestroyForms();
    return result;
}
