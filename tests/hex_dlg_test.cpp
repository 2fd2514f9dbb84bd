/*
 * Runs the hex colour dialog without a person at the screen, by replacing the modal loop and the
 * colour chooser with static answer functions. A test passes its clicks to show(), which displays
 * the form, runs them and returns the modal result. The chosen colour is then read from the
 * dialog's ColorDlg and from its preview shape. One dialog object serves a whole test, so repeated
 * showings also prove that nothing carries over.
 */
#include "dialogs/hex_dlg.h"

#include "platform/shape.h"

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
        // Both hooks are static and hold lambdas that refer to test locals, so they must not
        // survive the test.
        TForm::ModalAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
    }

    int show(const std::function<void(THexDlg&)>& user)
    {
        TForm::ModalAnswer = [&](TForm& f) {
            f.show();
            user(dlg);
            // If the clicks closed the form, its own result counts; a form still visible is
            // rejected here, so the call cannot hang.
            return f.isVisible() ? (f.reject(), mrCancel) : f.result();
        };
        return dlg.ShowModal();
    }

    THexDlg dlg;
};

struct ChooserRun {
    bool confirm;
    TColor colour;
};

struct ChooserCase {
    const char* name;
    std::vector<ChooserRun> runs;
    std::vector<TColor> preselected;
    TColor result;
};

TEST_F(HexDlgTest, OkYieldsTheLastConfirmedColourOrBlack)
{
    const ChooserCase cases[] = {
        {"nothing chosen", {}, {}, clBlack},
        {"green confirmed", {{true, clGreen}}, {clBlack}, clGreen},
        {"green, then the chooser cancelled", {{true, clGreen}, {false, clBlue}}, {clBlack, clGreen}, clGreen},
        {"chooser cancelled", {{false, clRed}}, {clBlack}, clBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TColor> preselected;
        std::size_t run = 0;
        TColorDialog::ExecuteAnswer = [&](TColorDialog& chooser) {
            preselected.push_back(chooser.Color);
            // at() throws if the chooser opens more often than the case lists. On a cancel the
            // colour stays untouched, so green followed by a cancelled blue remains green.
            const ChooserRun& r = c.runs.at(run++);
            if (r.confirm)
                chooser.Color = r.colour;
            return r.confirm;
        };
        TColor shape = 0;
        const int result = show([&](THexDlg& d) {
            for (std::size_t i = 0; i < c.runs.size(); ++i)
                QTest::mouseClick(d.BarvaBtn, Qt::LeftButton);
            shape = d.ColorShape->Brush().Color;
            QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(preselected, c.preselected);
        EXPECT_EQ(dlg.ColorDlg.Color, c.result);
        EXPECT_EQ(shape, c.result);
    }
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

    // White start values ensure that the black found below was really read from the dialog.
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
    EXPECT_EQ(show([](THexDlg& d) { d.close(); }), mrCancel);
}

} // namespace
