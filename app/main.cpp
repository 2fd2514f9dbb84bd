#include "platform/application.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetTitle("Tessark");
    QMainWindow window;
    window.setWindowTitle("MainForm");
    window.show();
    app.Run();
    return 0;
}
