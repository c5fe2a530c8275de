/*
 * Runs the program; the application object is made before the forms and outlives them.
 */
#include "app/Main.h"
#include "app/Startup.h"
#include "widgets/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    CreateForms();
    frmMain->show();
    const int result = app.exec();
    DestroyForms();
    return result;
}
