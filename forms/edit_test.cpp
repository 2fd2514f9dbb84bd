/*
 * Checks when an edit selects its whole text on gaining the focus, both by setting the focus with
 * a given reason and by simulated keys and clicks. The fixture holds two edits in one shown form;
 * leave() parks the focus on the other one, so that the next step is a real change of focus.
 */
#include "forms/edit.h"

#include "forms/form.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class Edit : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The edit without the focus and with the caret inside its text, nothing selected.
    void leave()
    {
        other->setFocus(Qt::OtherFocusReason);
        // Placing the caret drops any selection; position 1 lies inside both "345" and "16".
        edit->setCursorPosition(1);
        ASSERT_FALSE(edit->hasSelectedText());
    }

    // Declared before the edits, which take it as their parent and are deleted by it.
    TForm form;
    // Created before edit, so Tab leads from here to there.
    TEdit* other = new TEdit("12", &form);
    TEdit* edit = new TEdit("345", &form);
};

TEST_F(Edit, GainingTheFocusOtherThanByTheMouseSelectsTheWholeText)
{
    struct Case {
        const char* name;
        Qt::FocusReason reason;
        bool selects;
    };
    const Case cases[] = {
        {"Tab", Qt::TabFocusReason, true},
        {"Shift+Tab", Qt::BacktabFocusReason, true},
        {"form activated", Qt::ActiveWindowFocusReason, true},
        {"access key", Qt::ShortcutFocusReason, true},
        {"set by the program", Qt::OtherFocusReason, true},
        {"mouse", Qt::MouseFocusReason, false},
        {"pop-up menu closed", Qt::PopupFocusReason, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave();
        edit->setFocus(c.reason);
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), c.selects ? QString("345") : QString());
    }
}

TEST_F(Edit, TypingAfterTabReplacesTheTextWhileAClickPlacesTheCaret)
{
    leave();
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "16");
    EXPECT_EQ(edit->text(), "16");

    leave();
    // Near the right edge, past the short text, the click puts the caret at the end: "16" becomes
    // "167", where a selection would leave only "7".
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "7");
    EXPECT_EQ(edit->text(), "167");
}

TEST_F(Edit, TheFormComingBackToTheFrontSelectsTheFocusedEdit)
{
    edit->setFocus(Qt::MouseFocusReason);
    // With nothing selected beforehand, the selection found at the end must come from the
    // reactivation.
    edit->deselect();
    TForm elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "345");
}

} // namespace
