#include "forms/application.h"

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

} // namespace
