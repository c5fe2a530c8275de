#include "app/Main.h"
#include "base/Memory.h"
#include "app/Startup.h"
#include "widgets/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    ImageMemoryBudget();  // read the process's limits before any buffer is taken
    CreateForms();
    frmMain->show();
    const int result = app.exec();
    DestroyForms();
    return result;
}
