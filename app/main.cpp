#include "app/main_form.h"
#include "app/startup.h"
#include "forms/application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    try {
        app.SetTitle("Tessark");
        // Wayland compositors find the icon and name of a window through its desktop entry.
        QGuiApplication::setDesktopFileName("org.tessark.tessark");
        LoadQtCatalogue();
        CreateForms();
        MainForm->show();
        app.Run();
    } catch (...) {
        app.HandleException();
    }
    DestroyForms();
    return 0;
}
