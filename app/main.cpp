#include "app/main_form.h"
#include "app/startup.h"
#include "forms/application.h"

int main(int argc, char** argv)
{
    ExpectDisplay();
    TApplication app(argc, argv);
    DisplayFound();
    try {
        app.SetTitle("Tessark");
        // Wayland compositors find the icon and name of a window through its desktop entry.
        QGuiApplication::setDesktopFileName("org.tessark.tessark");
        LoadQtCatalogue();
        CreateForms();
        MainForm->show();
        // Without a window manager nothing else gives the new window the keyboard.
        MainForm->activateWindow();
        app.Run();
    } catch (...) {
        app.HandleException();
    }
    DestroyForms();
    return 0;
}
