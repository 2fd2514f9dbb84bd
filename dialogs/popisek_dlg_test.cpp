/*
 * Checks how text, colours and font move between the controls of TPopisekDlg, and what is left of
 * them at the next showing. show runs the dialog with a lambda as the user, while choose_colour
 * and choose_font decide beforehand what the next choosers will answer. An answer must therefore
 * be set before the click that opens the chooser, and it holds until another replaces it or
 * TearDown clears it.
 */
#include "dialogs/popisek_dlg.h"

#include "forms/label.h"
#include "forms/shape.h"
#include "test_support/form_checks.h"
#include "test_support/show_as_user.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PopisekDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The font colour test installs an answer that refers to its locals, so it must be gone
        // before another test opens a chooser.
        TForm::ModalAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
        TFontDialog::ExecuteAnswer = nullptr;
    }

    // Takes the dialog as an argument for the test that needs a fresh one per case; the overload
    // below uses the fixture's.
    static int show(TPopisekDlg& target, const std::function<void(TPopisekDlg&)>& user)
    {
        return ShowAsUser(target, user);
    }
    int show(const std::function<void(TPopisekDlg&)>& user) { return show(dlg, user); }

    // Every colour chooser confirms this colour; a cancelled run is played with confirm false.
    static void choose_colour(TColor colour, bool confirm = true)
    {
        // Captures by copy, because the answer runs after this function has returned. It serves
        // the font colour and the background alike, so a test that wants two colours calls this
        // again between the clicks.
        TColorDialog::ExecuteAnswer = [=](TColorDialog& c) {
            if (confirm)
                c.Color = colour;
            return confirm;
        };
    }

    // Differs from the dialog's initial font in face, height (-15 against -11) and style, so a
    // font that was taken over is easy to tell.
    static TFont courier_bold()
    {
        TFont f;
        f.Name = "Courier";
        f.Height = -15;
        f.Style = fsBold;
        return f;
    }

    // The font chooser picks face, size and style and keeps the colour it was given.
    static void choose_font(const TFont& font, bool confirm = true)
    {
        TFontDialog::ExecuteAnswer = [=](TFontDialog& d) {
            if (confirm) {
                // Saved first, because assigning the font overwrites its colour too.
                const TColor colour = d.Font.Color;
                d.Font = font;
                d.Font.Color = colour;
            }
            return confirm;
        };
    }

    TPopisekDlg dlg;
};

TEST_F(PopisekDlgTest, EveryShowingResetsTextColoursAndTransparencyButKeepsTheFont)
{
    show([](TPopisekDlg& d) {
        QTest::keyClicks(d.PopisekEdit, " Brno");
        choose_colour(clRed);
        QTest::mouseClick(d.BarvaFontuBtn, Qt::LeftButton);
        choose_colour(clBlue);
        QTest::mouseClick(d.BarvaVyplnBtn, Qt::LeftButton);
        d.FontCB->setChecked(false);
        choose_font(courier_bold());
        QTest::mouseClick(d.FontBtn, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    // The colour was picked before the font, so the confirmed font took red to the sample. Without
    // this the check for red in the next showing would mean nothing.
    ASSERT_EQ(dlg.Label2->Font().Color, clRed);

    show([](TPopisekDlg& d) {
        EXPECT_EQ(d.PopisekEdit->text(), "Popisek");
        EXPECT_EQ(d.Label2->Caption(), "Popisek");
        EXPECT_EQ(d.FontColorDlg.Color, clBlack);
        EXPECT_EQ(d.FontShape->Brush().Color, clBlack);
        EXPECT_EQ(d.VyplnColorDlg.Color, clWhite);
        EXPECT_EQ(d.VyplnShape->Brush().Color, clWhite);
        EXPECT_TRUE(d.FontCB->isChecked());
        // The chooser's colour is back to black while the sample below is still red: the reset
        // does not touch the sample's font.
        EXPECT_EQ(d.FontDlg.Font.Color, clBlack);
        EXPECT_EQ(d.FontDlg.Font.Name, "Courier");
        EXPECT_EQ(d.Label2->Font().Name, "Courier");
        EXPECT_EQ(d.Label2->Font().Color, clRed);
    });
}

TEST_F(PopisekDlgTest, TheSampleShowsTheTextAfterEveryChangeAsPlainText)
{
    show([](TPopisekDlg& d) {
        d.PopisekEdit->clear();
        EXPECT_EQ(d.Label2->Caption(), "");
        // Typed key by key, so the sample is compared at every stage. By the end the text is
        // "<b>B", which a label that detects rich text would show as a bold B without the tag.
        for (const char* typed : {"<", "b", ">", "B"}) {
            QTest::keyClicks(d.PopisekEdit, typed);
            EXPECT_EQ(d.Label2->text(), d.PopisekEdit->text());
        }
        EXPECT_EQ(d.Label2->Caption(), "<b>B");
        EXPECT_EQ(d.Label2->textFormat(), Qt::PlainText);
    });
}

// One run of the colour chooser followed by the font chooser. The last three colours are the
// expected ones afterwards: in FontShape, in FontDlg and in Label2.
struct FontColourCase {
    const char* name;
    bool colour_confirmed;
    bool font_confirmed;
    TColor picked_in_font_chooser; // clNone: the chooser keeps the colour it was given
    TColor shape, chooser_font, sample;
};

TEST_F(PopisekDlgTest, TheFontColourReachesTheSampleOnlyThroughAConfirmedFont)
{
    // In the third case red goes to the shape and the font chooser, then the chooser returns
    // green. Green replaces red in FontDlg and in the sample, while the shape stays red.
    const FontColourCase cases[] = {
        {"red, no font", true, false, clNone, clRed, clRed, clBlack},
        {"red, then a font", true, true, clNone, clRed, clRed, clRed},
        {"red, then a font in green", true, true, clGreen, clRed, clGreen, clGreen},
        {"red cancelled, then a font", false, true, clNone, clBlack, clBlack, clBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for every case, since a confirmed font survives a showing and would leak
        // into the next case.
        TPopisekDlg fresh;
        const TFont sample_before = fresh.Label2->Font();
        show(fresh, [&](TPopisekDlg& d) {
            choose_colour(clRed, c.colour_confirmed);
            QTest::mouseClick(d.BarvaFontuBtn, Qt::LeftButton);
            TFontDialog::ExecuteAnswer = [&](TFontDialog& chooser) {
                if (c.font_confirmed) {
                    const TColor given = chooser.Font.Color;
                    chooser.Font = courier_bold();
                    chooser.Font.Color = c.picked_in_font_chooser == clNone ? given : c.picked_in_font_chooser;
                }
                return c.font_confirmed;
            };
            QTest::mouseClick(d.FontBtn, Qt::LeftButton);
        });
        EXPECT_EQ(fresh.FontShape->Brush().Color, c.shape);
        EXPECT_EQ(fresh.FontDlg.Font.Color, c.chooser_font);
        EXPECT_EQ(fresh.Label2->Font().Color, c.sample);
        // Font() gives the stored value and the palette the colour the text is painted with, so
        // both must agree.
        EXPECT_EQ(fresh.Label2->palette().color(QPalette::WindowText), ColorToQColor(c.sample));
        EXPECT_EQ(fresh.Label2->Font().Name, c.font_confirmed ? "Courier" : sample_before.Name);
        EXPECT_EQ(fresh.VyplnShape->Brush().Color, clWhite);
    }
}

TEST_F(PopisekDlgTest, ABackgroundColourChangesOnlyItsSample)
{
    TColor font_shape = 0, font_colour = 0, sample = 0;
    show([&](TPopisekDlg& d) {
        choose_colour(clBlue);
        QTest::mouseClick(d.BarvaVyplnBtn, Qt::LeftButton);
        EXPECT_EQ(d.VyplnShape->Brush().Color, clBlue);
        EXPECT_EQ(d.VyplnColorDlg.Color, clBlue);
        font_shape = d.FontShape->Brush().Color;
        font_colour = d.FontDlg.Font.Color;
        sample = d.Label2->Font().Color;
        // Red is offered but cancelled, so the blue confirmed before must stay.
        choose_colour(clRed, false);
        QTest::mouseClick(d.BarvaVyplnBtn, Qt::LeftButton);
        EXPECT_EQ(d.VyplnShape->Brush().Color, clBlue);
    });
    EXPECT_EQ(font_shape, clBlack);
    EXPECT_EQ(font_colour, clBlack);
    EXPECT_EQ(sample, clBlack);
}

TEST_F(PopisekDlgTest, OkAndEnterConfirmWhileCancelAndEscCancel)
{
    EXPECT_EQ(show([](TPopisekDlg& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }), mrOk);
    EXPECT_EQ(show([](TPopisekDlg& d) { QTest::keyClick(d.PopisekEdit, Qt::Key_Return); }), mrOk);
    EXPECT_EQ(show([](TPopisekDlg& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }), mrCancel);
    EXPECT_EQ(show([](TPopisekDlg& d) { QTest::keyClick(d.PopisekEdit, Qt::Key_Escape); }), mrCancel);
}

TEST_F(PopisekDlgTest, EveryControlHasTheFormFontUntilAFontIsChosenForTheSample)
{
    ExpectEveryControlHasTheFormFont(dlg);
    show([](TPopisekDlg& d) {
        ExpectRoomForEveryText(d);
        choose_font(courier_bold());
        QTest::mouseClick(d.FontBtn, Qt::LeftButton);
    });
    // Label2 is passed along because it no longer has the form's font once one is confirmed.
    ExpectEveryControlHasTheFormFont(dlg, dlg.Label2);
    // value(0) gives an empty string for an empty list, so the check fails cleanly instead of
    // reading out of range.
    EXPECT_EQ(dlg.Label2->font().families().value(0), "Courier");
}

TEST_F(PopisekDlgTest, TabIntoTheTextSelectsItSoTypingReplacesIt)
{
    show([](TPopisekDlg& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.BitBtn1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(TabRoundTheForm(), QSet<TEdit*>{d.PopisekEdit});
        // The "7" was typed during the round. Standing alone, it shows that the old text was
        // replaced and that the sample followed.
        EXPECT_EQ(d.Label2->Caption(), "7");
    });
}

} // namespace
