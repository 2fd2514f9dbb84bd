/*
 * Shows a form through ShowAsUser and examines it from the callback, which then closes it: where
 * it opens, and whether it returns after being minimised.
 */
#include "forms/form.h"

#include "test_support/show_as_user.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { form.resize(313, 223); }
    // The answer is static and would otherwise carry over into later tests.
    void TearDown() override { TForm::ModalAnswer = nullptr; }
    TForm form;
};

TEST_F(FormTest, OpensCentredOnTheScreenAtTheSamePlaceEveryTime)
{
    std::vector<QRect> places;
    for (int showing = 0; showing < 3; ++showing)
        ShowAsUser<TForm>(form, [&](TForm& f) {
            // Handles pending window events before the frame is read.
            QCoreApplication::processEvents();
            places.push_back(f.frameGeometry());
            f.reject();
        });
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(places[2], places[0]);
    const QPoint centre = form.screen()->geometry().center();
    // Halving an odd remainder rounds: a width of 313 on 1024 leaves 711, so 355 on one side.
    EXPECT_LE((places[0].center() - centre).manhattanLength(), 2);
}

// Minimised by the window manager while it is shown, it would leave the program without input.
TEST_F(FormTest, ModalDialogThatIsMinimisedComesBack)
{
    bool back = false;
    ShowAsUser<TForm>(form, [&](TForm& f) {
        f.setWindowState(Qt::WindowMinimized);
        // Runs the event loop meanwhile, so that the form can be restored.
        QTest::qWait(20);
        back = f.isVisible() && !f.isMinimized();
        f.accept();
    });
    EXPECT_TRUE(back);
    EXPECT_FALSE(form.isMinimized());
}

} // namespace
