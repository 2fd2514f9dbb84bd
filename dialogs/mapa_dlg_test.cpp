/*
 * Checks the new map dialog: its defaults, the check on the hex height, the preview bitmap, the
 * focus and what a showing leaves for the caller. The fixture keeps one dialog for a whole test,
 * so several showings in a row reveal what FormActivate resets and what FormDeactivate carries
 * over. A hook replaces the message box and counts the warnings. The preview is judged by single
 * pixels on its vertical middle line.
 */
#include "dialogs/mapa_dlg.h"

#include "forms/application.h"
#include "forms/image.h"
#include "forms/label.h"
#include "test_support/form_checks.h"
#include "test_support/show_as_user.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class MapaDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this fixture, so TearDown has to drop the hook before the fixture
        // dies. Checking the texts here covers each warning a test raises.
        TApplication::MessageBoxAnswer = [this](const String& text, const String& caption) {
            EXPECT_EQ(text, "Spatne zadani! Pouziji prednastavenou hodnotu.");
            EXPECT_EQ(caption, "Upozorneni");
            ++warnings;
            return IDOK;
        };
    }

    void TearDown() override
    {
        TApplication::MessageBoxAnswer = nullptr;
        TForm::ModalAnswer = nullptr;
    }

    // Shows the dialog modally; the user, with the dialog on screen, answers through its buttons.
    int show(const std::function<void()>& user)
    {
        return ShowAsUser<TMapaDlg>(dlg, [&](TMapaDlg& d) {
            // Focus and key presses are only dependable once the window is active, so wait before
            // the user acts.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            user();
        });
    }

    // The preview hex's top edge lies at y = 64 - height / 2 of its even height.
    TColor preview_at(int y) { return dlg.Image->GetBitmap()->GetCanvas()->GetPixel(64, y); }

    // Counts the message boxes answered so far; a test that runs several entries resets it itself.
    int warnings = 0;
    TMapaDlg dlg;
};

TEST_F(MapaDlgTest, HasItsFieldsWithTheirDefaultsAndLimits)
{
    EXPECT_EQ(dlg.windowTitle(), "MapaDlg");
    EXPECT_EQ(dlg.size(), QSize(313, 223));
    EXPECT_EQ(dlg.Label1->text(), "Pocet  hexu na vysku");
    EXPECT_EQ(dlg.Label2->text(), "Pocet hexu na sirku");
    EXPECT_EQ(dlg.Label3->text(), "Vyska hexu");
    EXPECT_EQ(dlg.Image->size(), QSize(129, 129));
    EXPECT_EQ(dlg.Image->GetBitmap()->GetWidth(), 129);
    EXPECT_EQ(dlg.Image->GetBitmap()->GetHeight(), 129);
    for (TEdit* edit : {dlg.VyskaEdit, dlg.SirkaEdit, dlg.HexEdit})
        EXPECT_EQ(edit->maxLength(), 3);
    EXPECT_TRUE(dlg.OKBtn->isDefault());

    // A user who does nothing ends with mrCancel, and the fields still hold their values after the
    // dialog has closed.
    EXPECT_EQ(show([] {}), mrCancel);
    EXPECT_EQ(dlg.VyskaEdit->text(), "10");
    EXPECT_EQ(dlg.SirkaEdit->text(), "10");
    EXPECT_EQ(dlg.HexEdit->text(), "30");
    // The bitmap is 129 wide and high, so the hex is centred at 129 / 2 = 64. With the default
    // height 30 the edge lies at 64 - 15 = 49, and the centre shows the white fill.
    EXPECT_EQ(preview_at(49), clGray);
    EXPECT_EQ(preview_at(64), clWhite);
    EXPECT_EQ(warnings, 0);
}

TEST_F(MapaDlgTest, BadHexHeightIsWarnedOnceAndReplacedByTheDefault)
{
    struct Case {
        const char* entry;
        const char* text;
        int warnings;
        int top; // y of the preview hex's top edge; 0 where none shows
    };
    // "007" stays as typed because digits alone are valid; its height 7 is drawn as 6, which puts
    // the edge at 64 - 3 = 61. For 999 the edge falls far outside the bitmap, so nothing shows at
    // the default's row either.
    const Case cases[] = {
        {"3a", "30", 1, 49},   {"", "30", 1, 49}, {"-5", "30", 1, 49},  {" 5", "30", 1, 49},
        {"007", "007", 0, 61}, {"0", "0", 0, 0},  {"999", "999", 0, 0},
    };
    show([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.entry + "\"");
            // All entries run within one showing, so the count has to start again for each.
            warnings = 0;
            // As pasted over the whole field.
            dlg.HexEdit->selectAll();
            dlg.HexEdit->insert(c.entry);
            EXPECT_EQ(warnings, c.warnings);
            EXPECT_EQ(dlg.HexEdit->text(), c.text);
            if (c.top > 0) {
                EXPECT_EQ(preview_at(c.top), clGray);
                // White just above the edge shows that no taller hex from an earlier entry is
                // left.
                EXPECT_EQ(preview_at(c.top - 1), clWhite);
            } else {
                EXPECT_EQ(preview_at(49), clWhite); // the preview was cleared
            }
        }
    });
}

// The 3 replaces the selected 30 and is valid by itself. The letter then makes "3a", which is
// warned about and replaced by 30.
TEST_F(MapaDlgTest, TypingALetterIsWarnedOnce)
{
    show([&] {
        dlg.HexEdit->setFocus();
        dlg.HexEdit->selectAll();
        QTest::keyClicks(dlg.HexEdit, "3a");
    });
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(dlg.HexEdit->text(), "30");
}

TEST_F(MapaDlgTest, OkLeavesTheEntriesForTheCallerAndTheNextShowingStartsAfresh)
{
    const int result = show([&] {
        dlg.VyskaEdit->setText("25");
        dlg.SirkaEdit->setText("ab"); // not checked here
        // Only this field has a change handler, so setText from the program runs the check and
        // redraws the preview, while the two others take any text.
        dlg.HexEdit->setText("50");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dlg.VyskaEdit->text(), "25");
    EXPECT_EQ(dlg.SirkaEdit->text(), "ab");
    EXPECT_EQ(dlg.HexEdit->text(), "50");

    EXPECT_EQ(show([&] { QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton); }), mrCancel);
    EXPECT_EQ(dlg.VyskaEdit->text(), "10");
    EXPECT_EQ(dlg.SirkaEdit->text(), "10");
    EXPECT_EQ(dlg.HexEdit->text(), "30");
    EXPECT_EQ(preview_at(49), clGray);
    // Height 50 had its edge at 64 - 25 = 39.
    EXPECT_EQ(preview_at(39), clWhite); // the hex of height 50 is gone
    EXPECT_EQ(show([&] { QTest::keyClick(&dlg, Qt::Key_Escape); }), mrCancel);
    EXPECT_EQ(show([&] { QTest::keyClick(dlg.focusWidget(), Qt::Key_Return); }), mrOk);
    EXPECT_EQ(warnings, 0);
}

// The constructor names no active control, so the first showing opens on the first field of the
// tab order. FormDeactivate then moves the focus to OK, and the next showing starts there.
TEST_F(MapaDlgTest, FocusStartsOnTheRowsAndIsOnOkFromTheSecondShowingOn)
{
    QWidget* focus = nullptr;
    show([&] { focus = dlg.focusWidget(); });
    EXPECT_EQ(focus, dlg.VyskaEdit);
    show([&] { focus = dlg.focusWidget(); });
    EXPECT_EQ(focus, dlg.OKBtn);
}

TEST_F(MapaDlgTest, TypingIntoAFreshlyEnteredFieldReplacesItsText)
{
    // The first showing opens with the focus in the rows.
    show([&] {
        ASSERT_EQ(QApplication::focusWidget(), dlg.VyskaEdit);
        // This works only if entering the field selects its text. Typed behind the old 10, the
        // limit of three characters would leave 101.
        QTest::keyClicks(dlg.VyskaEdit, "16");
        EXPECT_EQ(dlg.VyskaEdit->text(), "16");
    });
    // Later showings open on OK; Tab from there reaches every field.
    show([&] { EXPECT_EQ(TabRoundTheForm(), (QSet<TEdit*>{dlg.VyskaEdit, dlg.SirkaEdit, dlg.HexEdit})); });
    EXPECT_EQ(warnings, 0);
}

TEST_F(MapaDlgTest, EveryControlHasTheFormFontAndRoomForItsText)
{
    ExpectEveryControlHasTheFormFont(dlg);
    show([&] { ExpectRoomForEveryText(dlg); });
}

} // namespace
