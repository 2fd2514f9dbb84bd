#include "forms/application.h"

#include "test_support/reserve_mappings.h"

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <new>

namespace {

// When memory has run out, building a box may fail too: the report is the box made together with
// the application object, as the user gets it, not one made for the occasion.
TEST(Application, OutOfMemoryIsReportedWithTheBoxMadeAtStartUp)
{
    TApplication::MessageBoxAnswer = nullptr;
    const QWidgetList before = QApplication::allWidgets();
    const QWidget* shown = nullptr;
    QString text, caption;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box;
            text = box->text();
            caption = box->windowTitle();
        }
        if (modal)
            modal->close();
    });
    try {
        throw std::bad_alloc();
    } catch (...) {
        Application->HandleException();
    }
    ASSERT_NE(shown, nullptr) << "no box was shown";
    EXPECT_TRUE(before.contains(shown)) << "the box was made for the report";
    EXPECT_EQ(text, "Nedostatek pameti");
    EXPECT_EQ(caption, "Tessark");
}

// The reserve is held from the launch on, let go while the out-of-memory report is up, and taken
// again once a window closes and gives back room for it.
TEST(Application, TheMemoryReserveIsHeldFromLaunchLetGoForTheReportAndTakenAgainAfterAWindowCloses)
{
    TApplication::MessageBoxAnswer = nullptr;
    const int held = reserve_mappings();
    ASSERT_GE(held, 1) << "no reserve was taken at launch";
    int during_report = -1;
    QTimer::singleShot(0, [&] {
        during_report = reserve_mappings();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    try {
        throw std::bad_alloc();
    } catch (...) {
        Application->HandleException();
    }
    EXPECT_EQ(during_report, held - 1) << "the reserve was kept for the report";
    QWidget window;
    window.show();
    window.close();
    EXPECT_EQ(reserve_mappings(), held) << "the reserve was not taken again";
}

} // namespace
