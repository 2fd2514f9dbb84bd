/*
 * Drives the place dialog as a user would, with real clicks and keys, and checks its defaults, the
 * enabling of its label group, its fill colour, its ways of closing and its tab order. Tests pass
 * a callback to the fixture's show(), which runs it on the open dialog and returns the modal
 * result. Where values matter beyond the callback, they are copied into a snapshot struct and
 * compared afterwards. One dialog object serves a whole test, so state left by one showing is
 * there when the next begins.
 */
#include "dialogs/misto_dlg.h"

#include "fill_colour_chooser.h"
#include "show_as_user.h"

#include "platform/radio_group.h"
#include "platform/shape.h"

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
    // Both answers are static and outlive the fixture, so a script left set here would go on
    // answering dialogs in later tests.
    void TearDown() override
    {
        TForm::ModalAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
    }

    // Shows the dialog for real (off screen), lets the user act, and ends with their last action.
    int show(const std::function<void(TMistoDlg&)>& user) { return ShowAsUser(dlg, user); }

    // Aims 6 pixels from the left edge, at mid height, because a check box reacts only over its
    // indicator and text; the default target, the widget's centre, can fall on empty space to the
    // right.
    static void click_check_box(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    TMistoDlg dlg;
};

// Holds copies, so it stays valid after the dialog has closed or changed. The colour is kept
// twice: barva is the chooser's, vzorek the one the sample shape is filled with.
struct Fields {
    QString vyska, sirka, popisek, mezera;
    bool ma_popisek, skupina_povolena;
    int poloha, obrazek;
    TColor barva, vzorek;
};

// The values are matched to the members by position. Swapping two of the same type still compiles,
// and height and width share the default "20", so expect_defaults would not notice.
Fields fields(const TMistoDlg& d)
{
    return {d.VyskaEdit->text(), d.SirkaEdit->text(), d.PopisekEdit->text(), d.MezeraEdit->text(),
            d.PopisekCheckBox->isChecked(), d.PopisekGB->isEnabled(), d.PopisekRG->ItemIndex(),
            d.ObrazekLB->currentRow(), d.ColorDlg.Color, d.ColorShape->Brush().Color};
}

void expect_defaults(const Fields& f)
{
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
        // Ticked before the position button is used, since click() does nothing on a disabled
        // button.
        click_check_box(d.PopisekCheckBox);
        d.PopisekEdit->setText("Brno");
        d.MezeraEdit->setText("9");
        d.PopisekRG->Button(3)->click();
        d.ObrazekLB->setCurrentRow(1);
        QTest::mouseClick(d.BarvaBtn, Qt::LeftButton);
        QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    ASSERT_EQ(result, mrOk);
    expect_defaults(first);
    // Proves that the closed dialog still holds the user's changes; the defaults seen next
    // therefore come from showing it again.
    ASSERT_EQ(dlg.ColorDlg.Color, clRed);
    ASSERT_TRUE(dlg.PopisekGB->isEnabled());

    Fields second{};
    show([&](TMistoDlg& d) { second = fields(d); });
    expect_defaults(second);
}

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
    ExpectFillColourFollowsTheChooser(dlg, [this](const auto& user) { return show(user); });
}

struct CloseCase {
    const char* name;
    std::function<void(TMistoDlg&)> act;
    int result;
};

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

TEST_F(MistoDlgTest, TabRunsFromOkThroughThePictureGroupToTheLabelGroup)
{
    const std::vector<QWidget*> expected = {dlg.OkBtn, dlg.CancelBtn, dlg.VyskaEdit, dlg.SirkaEdit,
                                            dlg.ObrazekLB, dlg.BarvaBtn, dlg.PopisekCheckBox,
                                            dlg.PopisekEdit, dlg.MezeraEdit, dlg.PopisekRG->Button(0)};
    std::vector<QWidget*> chain;
    QWidget* w = dlg.OkBtn;
    // The focus chain is a ring that also holds widgets Tab skips, hence the policy filter. The
    // walk ends back at OK or after ten stops, so whatever follows the first radio button is not
    // compared.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != dlg.OkBtn && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(dlg.ActiveControl(), dlg.OkBtn);
}

} // namespace
