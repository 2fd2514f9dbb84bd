/*
 * Shows the hex colour dialog modally and lets a scripted user click or type while it is open.
 * Each behaviour test hands show a callback, then checks the modal result, the colour or the
 * swatch. TColorDialog::ExecuteAnswer supplies the colour chooser's answer.
 */
#include "dialogs/hex_dlg.h"

#include "forms/shape.h"
#include "test_support/fill_colour_chooser.h"
#include "test_support/form_checks.h"
#include "test_support/show_as_user.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class HexDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These hooks are static and outlive the test, so an answer left here would reach the
        // dialogs of the next one.
        TForm::ModalAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
    }

    int show(const std::function<void(THexDlg&)>& user) { return ShowAsUser(dlg, user); }

    THexDlg dlg;
};

TEST_F(HexDlgTest, OkYieldsTheLastConfirmedColourOrBlack)
{
    ExpectFillColourFollowsTheChooser(dlg, [this](const auto& user) { return show(user); });
}

TEST_F(HexDlgTest, AfterACancelledShowingTheNextOneStartsFromBlackAgain)
{
    TColorDialog::ExecuteAnswer = [](TColorDialog& chooser) {
        chooser.Color = clGreen;
        return true;
    };
    EXPECT_EQ(show([](THexDlg& d) {
                  QTest::mouseClick(d.BarvaBtn, Qt::LeftButton);
                  QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
              }),
              mrCancel);

    // White to begin with, so the black expected below can only have been read during the second
    // showing.
    TColor colour = clWhite, shape = clWhite;
    show([&](THexDlg& d) {
        colour = d.ColorDlg.Color;
        shape = d.ColorShape->Brush().Color;
    });
    EXPECT_EQ(colour, clBlack);
    EXPECT_EQ(shape, clBlack);
}

TEST_F(HexDlgTest, EnterConfirmsAndEscCancels)
{
    EXPECT_EQ(show([](THexDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }), mrOk);
    EXPECT_EQ(show([](THexDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }), mrCancel);
    // Closing the window without pressing a button counts as Cancel too.
    EXPECT_EQ(show([](THexDlg& d) { d.close(); }), mrCancel);
}

TEST_F(HexDlgTest, EveryControlHasTheFormFontAndRoomForItsText)
{
    ExpectEveryControlHasTheFormFont(dlg);
    show([](THexDlg& d) { ExpectRoomForEveryText(d); });
}

} // namespace
