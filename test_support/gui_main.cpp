#include <QGuiApplication>
#include <gtest/gtest.h>

#include <csignal>

// For the layers below the widgets: a GUI application without QApplication, so nothing here can
// lean on Qt Widgets.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no window system.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QGuiApplication app(argc, argv);
    // As the program's application object does: a file size limit fails a write, not the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return RUN_ALL_TESTS();
}
