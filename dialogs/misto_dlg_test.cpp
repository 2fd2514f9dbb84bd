/*
 * Plays a user against TMistoDlg with simulated clicks and keys, then checks the values, enabled
 * states, focus and modal result that come of it. The fixture gives every test a dialog of its
 * own, and show passes it to ShowAsUser together with a lambda that acts as the user. State that
 * must be compared after a showing is copied out by fields into a plain Fields value. The colour
 * chooser is answered through a static hook, which the fixture clears after every test.
 */
#include "dialogs/misto_dlg.h"

#include "forms/radio_group.h"
#include "forms/shape.h"
#include "test_support/fill_colour_chooser.h"
#include "test_support/form_checks.h"
#include "test_support/show_as_user.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class MistoDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Static hooks outlive the fixture, so an answer left here would also serve the dialogs of
        // the next test.
        TForm::ModalAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
    }

    // Shows the dialog for real (off screen), lets the user act, and ends with their last action.
    int show(const std::function<void(TMistoDlg&)>& user) { return ShowAsUser(dlg, user); }

    static void click_check_box(QCheckBox* box)
    {
        // QTest clicks the centre of a widget by default. That point may lie to the right of a
        // short text, where a check box ignores clicks, so this one aims at the tick box near the
        // left edge.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    TMistoDlg dlg;
};

// A copy of the dialog's state at one moment, unaffected by later actions. barva is the chooser's
// colour and vzorek the one painted in the sample; keeping both shows up a sample that was not
// refreshed.
struct Fields {
    QString vyska, sirka, popisek, mezera;
    bool ma_popisek, skupina_povolena;
    int poloha, obrazek;
    TColor barva, vzorek;
};

Fields fields(const TMistoDlg& d)
{
    // The values fill Fields by position. Two QStrings in the wrong order would still compile and
    // end up under each other's name.
    return {d.VyskaEdit->text(),
            d.SirkaEdit->text(),
            d.PopisekEdit->text(),
            d.MezeraEdit->text(),
            d.PopisekCheckBox->isChecked(),
            d.PopisekGB->isEnabled(),
            d.PopisekRG->ItemIndex(),
            d.ObrazekLB->currentRow(),
            d.ColorDlg.Color,
            d.ColorShape->Brush().Color};
}

void expect_defaults(const Fields& f)
{
    // EXPECT rather than ASSERT, so one run reports every field that is off and not just the
    // first.
    EXPECT_EQ(f.vyska, "20");
    EXPECT_EQ(f.sirka, "20");
    EXPECT_EQ(f.popisek, "Popisek");
    EXPECT_EQ(f.mezera, "5");
    EXPECT_FALSE(f.ma_popisek);
    EXPECT_FALSE(f.skupina_povolena);
    EXPECT_EQ(f.poloha, 1);
    EXPECT_EQ(f.obrazek, 0);
    EXPECT_EQ(f.barva, clBlack);
    EXPECT_EQ(f.vzorek, clBlack);
}

// The first showing records its start, then changes every field and confirms. The second one only
// records its start, which must again be the defaults.
TEST_F(MistoDlgTest, EveryShowingStartsFromTheDefaults)
{
    TColorDialog::ExecuteAnswer = [](TColorDialog& c) {
        c.Color = clRed;
        return true;
    };
    Fields first{};
    const int result = show([&](TMistoDlg& d) {
        first = fields(d);
        d.VyskaEdit->setText("7");
        d.SirkaEdit->setText("abc");
        click_check_box(d.PopisekCheckBox);
        d.PopisekEdit->setText("Brno");
        d.MezeraEdit->setText("9");
        d.PopisekRG->Button(3)->click();
        d.ObrazekLB->setCurrentRow(1);
        QTest::mouseClick(d.BarvaBtn, Qt::LeftButton);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    // These asserts prove that the first showing really left other values behind. Without them the
    // second check could pass on a dialog that nobody had changed.
    ASSERT_EQ(result, mrOk);
    expect_defaults(first);
    ASSERT_EQ(dlg.ColorDlg.Color, clRed);
    ASSERT_TRUE(dlg.PopisekGB->isEnabled());

    Fields second{};
    show([&](TMistoDlg& d) { second = fields(d); });
    expect_defaults(second);
}

// The field inside is checked along with the group, because Qt disables the children of a disabled
// parent and the field is what the user types into.
TEST_F(MistoDlgTest, TheLabelGroupIsEnabledExactlyWhileTheBoxIsTicked)
{
    show([](TMistoDlg& d) {
        EXPECT_FALSE(d.PopisekGB->isEnabled());
        EXPECT_FALSE(d.MezeraEdit->isEnabled());

        click_check_box(d.PopisekCheckBox);
        EXPECT_TRUE(d.PopisekCheckBox->isChecked());
        EXPECT_TRUE(d.PopisekGB->isEnabled());
        EXPECT_TRUE(d.MezeraEdit->isEnabled());
        EXPECT_EQ(d.PopisekEdit->text(), "Popisek");
        EXPECT_EQ(d.MezeraEdit->text(), "5");
        EXPECT_TRUE(d.PopisekRG->Button(1)->isChecked());

        d.PopisekEdit->setText("Brno");
        // Unticking only disables the group. The typed "Brno" stays, so ticking again would bring
        // it back within the same showing.
        click_check_box(d.PopisekCheckBox);
        EXPECT_FALSE(d.PopisekGB->isEnabled());
        EXPECT_EQ(d.PopisekEdit->text(), "Brno");

        // A change made by the program, not by a click, is followed as well.
        d.PopisekCheckBox->setChecked(true);
        EXPECT_TRUE(d.PopisekGB->isEnabled());
    });
}

TEST_F(MistoDlgTest, TheFillColourChangesOnlyWhenTheChooserIsConfirmed)
{
    // The generic lambda lets the shared check pass in any callable as the user and still show the
    // dialog through this fixture.
    ExpectFillColourFollowsTheChooser(dlg, [this](const auto& user) { return show(user); });
}

struct CloseCase {
    const char* name;
    std::function<void(TMistoDlg&)> act;
    int result;
};

// Enter and Esc are sent to edits and not to the buttons, so the dialog itself has to react to
// them. The cases share one dialog, which must therefore open again after every way of closing.
TEST_F(MistoDlgTest, OkAndEnterConfirmWhileCancelEscAndTheCloseBoxCancel)
{
    const CloseCase cases[] = {
        {"OK", [](TMistoDlg& d) { QTest::mouseClick(d.OkBtn, Qt::LeftButton); }, mrOk},
        {"Enter in an edit", [](TMistoDlg& d) { QTest::keyClick(d.SirkaEdit, Qt::Key_Return); }, mrOk},
        {"Cancel", [](TMistoDlg& d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); }, mrCancel},
        {"Esc", [](TMistoDlg& d) { QTest::keyClick(d.VyskaEdit, Qt::Key_Escape); }, mrCancel},
        {"close box", [](TMistoDlg& d) { d.close(); }, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.act), c.result);
        EXPECT_FALSE(dlg.isVisible());
    }
}

// The dialog is never shown here, so both the order and the active control must already come from
// its constructor.
TEST_F(MistoDlgTest, TabRunsFromOkThroughThePictureGroupToTheLabelGroup)
{
    // The positions are one stop, at the checked one.
    const std::vector<QWidget*> expected
        = {dlg.OkBtn,    dlg.CancelBtn,       dlg.VyskaEdit,   dlg.SirkaEdit,  dlg.ObrazekLB,
           dlg.BarvaBtn, dlg.PopisekCheckBox, dlg.PopisekEdit, dlg.MezeraEdit, dlg.PopisekRG->Button(1)};
    std::vector<QWidget*> chain;
    QWidget* w = dlg.OkBtn;
    // The focus chain also holds widgets that Tab passes by, hence the filter on the focus policy.
    // The size limit ends the walk even if it does not get back to OkBtn.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != dlg.OkBtn && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(dlg.ActiveControl(), dlg.OkBtn);
}

TEST_F(MistoDlgTest, TabIntoEveryFieldSelectsItsTextSoTypingReplacesIt)
{
    show([](TMistoDlg& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Tab skips disabled fields, so the label group has to be enabled before the round or two
        // of the four edits would be missing.
        click_check_box(d.PopisekCheckBox);
        // A set leaves the order out of the comparison. The outer parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        EXPECT_EQ(TabRoundTheForm(), (QSet<TEdit*>{d.VyskaEdit, d.SirkaEdit, d.PopisekEdit, d.MezeraEdit}));
    });
}

TEST_F(MistoDlgTest, TabEntersThePositionsAtTheCheckedOneAndArrowsMoveTheChoice)
{
    show([](TMistoDlg& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        click_check_box(d.PopisekCheckBox);
        const auto focus = [] { return QApplication::focusWidget(); };
        // MezeraEdit is the last stop before the positions, so one Tab from it enters the group,
        // wherever the focus was before.
        const auto tab_from_gap = [&] {
            d.MezeraEdit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.MezeraEdit, Qt::Key_Tab);
        };
        tab_from_gap();
        EXPECT_EQ(focus(), d.PopisekRG->Button(1));
        // Space on the button that is already checked must leave the choice alone.
        QTest::keyClick(focus(), Qt::Key_Space);
        EXPECT_EQ(d.PopisekRG->ItemIndex(), 1);

        struct Step {
            Qt::Key key;
            int index;
        };
        // In one column as on the platform: Right moves on like Down, Left back like Up, and the
        // choice goes round from the last item to the first.
        for (const Step& s : {Step{Qt::Key_Down, 2},
                              {Qt::Key_Down, 3},
                              {Qt::Key_Down, 0},
                              {Qt::Key_Up, 3},
                              {Qt::Key_Up, 2},
                              {Qt::Key_Right, 3},
                              {Qt::Key_Left, 2},
                              {Qt::Key_Left, 1},
                              {Qt::Key_Up, 0}}) {
            // The steps build on each other, and the focus is read anew for every key because the
            // last one moved it. From 1, Down gives 2, 3 and then 0; the final Up leaves 0, which
            // is where Shift+Tab returns below.
            QTest::keyClick(focus(), s.key);
            EXPECT_EQ(d.PopisekRG->ItemIndex(), s.index);
            EXPECT_EQ(focus(), d.PopisekRG->Button(s.index));
        }

        // Tab leaves the group in one step, and Shift+Tab comes back to the choice.
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(focus(), d.OkBtn);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        EXPECT_EQ(focus(), d.PopisekRG->Button(0));

        // The entry point must also follow a choice set by the program.
        d.PopisekRG->SetItemIndex(3);
        tab_from_gap();
        EXPECT_EQ(focus(), d.PopisekRG->Button(3));
    });
}

TEST_F(MistoDlgTest, ThePictureListAlwaysKeepsExactlyOneRowSelected)
{
    show([](TMistoDlg& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        TListBox* list = d.ObrazekLB;
        // Item rectangles are in viewport coordinates, and the viewport is also the widget that
        // receives the clicks.
        const auto row_at = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
        const QPoint below(4, list->viewport()->height() - 2);
        // Makes sure the point really is below the last row; on a row, the two cases that use it
        // would test something else.
        ASSERT_EQ(list->itemAt(below), nullptr);
        struct Case {
            const char* name;
            std::function<void()> act;
            int row;
        };
        // The order matters: row is the expected row after the action, and each action starts from
        // the row the one before it left. The list starts on row 0, so Ctrl+Up finds row 1
        // selected and moves back to 0.
        const Case cases[] = {
            {"Ctrl+click on the selected row",
             [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row_at(0)); }, 0},
            {"Ctrl+click on the other row",
             [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row_at(1)); }, 1},
            {"Ctrl+Space", [&] { QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier); }, 1},
            {"Ctrl+Up", [&] { QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier); }, 0},
            {"click below the rows", [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below); }, 0},
            {"Ctrl+click below the rows",
             [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, below); }, 0},
            {"Down", [&] { QTest::keyClick(list, Qt::Key_Down); }, 1},
            {"click on the first row", [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row_at(0)); }, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.act();
            // Qt keeps the selection and the current row apart, and Ctrl can change one without
            // the other, so both are checked.
            EXPECT_EQ(list->selectedItems().size(), 1);
            EXPECT_TRUE(list->item(c.row)->isSelected());
            EXPECT_EQ(list->currentRow(), c.row);
        }
    });
}

TEST_F(MistoDlgTest, EveryControlHasTheFormFontAndRoomForItsText)
{
    ExpectEveryControlHasTheFormFont(dlg);
    show([](TMistoDlg& d) { ExpectRoomForEveryText(d); });
}

} // namespace
