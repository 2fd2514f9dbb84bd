/*
 * Follows a press on the map through vyber_objekt. A press inside a place selects it, a press
 * inside the selected place opens the place dialog to replace it, and a press that hits no place
 * offers the hexes under it one after another in the hex dialog. Scripted answers stand in for the
 * user, and the tests then look at the list of places, the selection, the dialogs shown and the
 * pixels. New places made by vloz_misto and failing number entries are covered as well.
 */
#include "base/econvert_error.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "forms/image.h"
#include "forms/radio_group.h"
#include "graphics/bitmap.h"
#include "test_support/edit_dialogs.h"
#include "test_support/mapa_editing_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// The edges count as outside: with x 56 and 76 as edges, a press has to lie strictly between them.
TEST_F(MapaEditing, APressOnAnEdgeOfABoxNeitherSelectsNorOpensThePlaceDialog)
{
    // Box of the place at (66, 100), 20 x 20: edges at x 56 and 76, y 90 and 110.
    misto_t* m = pridej(66, 100, 20, 20);
    const TPoint edges[] = {{56, 100}, {76, 100}, {66, 90}, {66, 110}, {56, 90}, {76, 110}};
    for (const TPoint p : edges) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        shown.clear();
        mapa->vyber_objekt(p.x, p.y);
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);

        // Now the same point with the place selected: the press must drop the selection rather
        // than open the place dialog.
        mapa->vyber_objekt(66, 100);
        ASSERT_EQ(mapa->vybrane_misto.objekt(), m);
        mapa->vyber_objekt(p.x, p.y);
        // Only the place dialog is counted, since a press outside the box may still hit a hex and
        // open the hex dialog.
        EXPECT_EQ(count_shown(MistoDlg), 0);
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    }
}

TEST_F(MapaEditing, WhereTwoPlacesOverlapTheOlderOneIsSelectedAndHighlighted)
{
    misto_t* starsi = pridej(60, 100, 20, 20);
    misto_t* novejsi = pridej(70, 100, 20, 20);
    // No frame yet, so the one found below can only come from the press.
    ASSERT_EQ(frame_pixels(*starsi), 0);

    // The boxes span x 50 to 70 and 60 to 80, so 65 lies strictly inside both. The older place
    // comes first in the list and wins.
    mapa->vyber_objekt(65, 100);

    EXPECT_EQ(mapa->vybrane_misto.objekt(), starsi);
    EXPECT_GT(frame_pixels(*starsi), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(mista(), (std::vector<misto_t*>{starsi, novejsi}));
}

TEST_F(MapaEditing, EditingWithTheDefaultsReplacesThePlaceByABlackTownAtThePressedPoint)
{
    misto_t* vybrane = pridej(66, 100, 30, 30, clRed);
    misto_t* jine = pridej(33, 120, 16, 16);
    mapa->vyber_objekt(66, 100);
    ASSERT_EQ(mapa->vybrane_misto.objekt(), vybrane);

    // The point is off the centre but inside the old box, x 51 to 81 and y 85 to 115. The new
    // place is centred on the press, not on the old centre.
    mapa->vyber_objekt(70, 104);

    EXPECT_EQ(count_shown(MistoDlg), 1);
    const auto vysledek = mista();
    ASSERT_EQ(vysledek.size(), 2u);
    // The old place leaves the list and the new one joins at its end, so the untouched place moves
    // to the front.
    EXPECT_EQ(vysledek[0], jine);
    const misto_t& nove = *vysledek[1];
    EXPECT_EQ(nove.stred, TPoint(70, 104));
    EXPECT_EQ(nove.vyska, 20);
    EXPECT_EQ(nove.sirka, 20);
    EXPECT_EQ(nove.pocet_bodu, 8); // a town
    EXPECT_EQ(nove.stetec->Color, clBlack);
    EXPECT_EQ(nove.pero->Color, clBlack);
    EXPECT_EQ(nove.popisek, "");
    EXPECT_EQ(nove.mezera, 0);
    EXPECT_EQ(nove.poloha_popisku, bez_popisku);
    // The same press then selects the new place.
    EXPECT_EQ(mapa->vybrane_misto.objekt(), vysledek[1]);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(70, 110), clBlack);
}

TEST_F(MapaEditing, TheNewPlaceTakesEveryValueOfTheDialog)
{
    misto_answer = [](TMistoDlg& d) {
        d.VyskaEdit->setText("24");
        // A negative width is a valid integer and is stored with its sign.
        d.SirkaEdit->setText("-30");
        d.ObrazekLB->setCurrentRow(1);
        d.ColorDlg.Color = clLime;
        d.PopisekCheckBox->setChecked(true);
        d.PopisekEdit->setText("Brno");
        d.MezeraEdit->setText("7");
        // The index follows the order of the radio buttons, left, right, above, below, so 3
        // becomes pod.
        d.PopisekRG->SetItemIndex(3);
        return mrOk;
    };
    mapa->vloz_misto(40, 50);

    ASSERT_EQ(mista().size(), 1u);
    const misto_t& m = *mista()[0];
    EXPECT_EQ(m.stred, TPoint(40, 50));
    EXPECT_EQ(m.vyska, 24);
    EXPECT_EQ(m.sirka, -30);
    EXPECT_EQ(m.pocet_bodu, 16); // a tower
    EXPECT_EQ(m.stetec->Color, clLime);
    EXPECT_EQ(m.pero->Color, clLime);
    EXPECT_EQ(m.popisek, "Brno");
    EXPECT_EQ(m.mezera, 7);
    EXPECT_EQ(m.poloha_popisku, pod);
}

TEST_F(MapaEditing, LabelFieldsAreIgnoredWhileTheBoxIsUnticked)
{
    misto_answer = [](TMistoDlg& d) {
        d.PopisekCheckBox->setChecked(true);
        d.PopisekEdit->setText("Brno");
        // Converting this text would throw. It does no harm because an unticked box keeps the
        // label fields from being read.
        d.MezeraEdit->setText("not a number");
        d.PopisekCheckBox->setChecked(false);
        return mrOk;
    };
    mapa->vloz_misto(40, 50);

    ASSERT_EQ(mista().size(), 1u);
    EXPECT_EQ(mista()[0]->popisek, "");
    EXPECT_EQ(mista()[0]->mezera, 0);
    EXPECT_EQ(mista()[0]->poloha_popisku, bez_popisku);
}

struct BadNumberCase {
    bool popisek;
    const char* mezera;
    const char* sirka;
    const char* vyska;
    const char* reported; // the field reported: the first bad one in reading order
};

TEST_F(MapaEditing, ANumberThatIsNotAnIntegerIsReportedAndLosesNoPlace)
{
    // The gap is read first, and only with the label ticked, then the width, then the height. In
    // {true, "5", "", "h"} the gap passes and the empty width is reported before the height is
    // reached; with false, "2.5" is reported before "x". The last entry is made of digits only but
    // does not fit a 32-bit int.
    const BadNumberCase cases[] = {
        {false, "5", "abc", "20", "'abc'"},
        {false, "5", "20", "", "''"},
        {false, "5", "2.5", "x", "'2.5'"},
        {true, "gap", "w", "h", "'gap'"},
        {true, "5", "", "h", "''"},
        {true, "-", "20", "20", "'-'"},
        {false, "5", "20", "99999999999", "'99999999999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mezera) + "/" + c.sirka + "/" + c.vyska);
        nova_mapa();
        misto_answer = [&c](TMistoDlg& d) {
            d.PopisekCheckBox->setChecked(c.popisek);
            d.MezeraEdit->setText(c.mezera);
            d.SirkaEdit->setText(c.sirka);
            d.VyskaEdit->setText(c.vyska);
            return mrOk;
        };
        misto_t* m = pridej(66, 100, 20, 20, clRed);
        mapa->vyber_objekt(66, 100);
        ASSERT_EQ(mapa->vybrane_misto.objekt(), m);
        ASSERT_GT(frame_pixels(*m), 0);

        // The exception leaves vyber_objekt, yet the old place has to stay in the list. Its
        // selection is gone, and the map is drawn again without the frame.
        EXPECT_THROW(mapa->vyber_objekt(66, 100), EConvertError);
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
        EXPECT_EQ(frame_pixels(*m), 0) << "the map is redrawn";
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 106), clRed);

        // Through the standard report, as an event handler would run it.
        messages.clear();
        Guarded([&] { mapa->vloz_misto(33, 40); });
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
        ASSERT_EQ(messages.size(), 1u);
        // The expected text includes its quotes, so an empty entry can be found as two quotes in a
        // row.
        EXPECT_NE(messages[0].first.find(c.reported), String::npos) << messages[0].first;
        EXPECT_EQ(messages[0].second, "Tessark");
        // A failed insertion must not draw anything at the pressed point.
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 40), clWhite);
    }
}

TEST_F(MapaEditing, CancelInThePlaceDialogKeepsThePlaceAndSelectsItAgain)
{
    misto_t* m = pridej(66, 100, 20, 20);
    mapa->vyber_objekt(66, 100);
    misto_answer = [](TMistoDlg&) { return mrCancel; };

    // Inside the selected box but away from its centre; after Cancel the place must not have moved
    // there.
    mapa->vyber_objekt(68, 98);

    EXPECT_EQ(count_shown(MistoDlg), 1);
    EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    EXPECT_EQ(mapa->vybrane_misto.objekt(), m);
    EXPECT_GT(frame_pixels(*m), 0);
}

struct HexAnswerCase {
    const char* name;
    // Used in the order in which the hex dialogs open. With no answers each dialog is cancelled,
    // which is why the last case expects two showings and no colour.
    std::vector<std::function<int(THexDlg&)>> answers;
    TColor cell0, cell3;
    int shown;
};

TEST_F(MapaEditing, APressOnHexesOffersEachHitHexUntilOneIsConfirmed)
{
    // (49, 50) lies within cell 0 and cell 3 and no other.
    const HexAnswerCase cases[] = {
        {"confirmed at once", {hex_ok(clRed)}, clRed, clWhite, 1},
        {"cancelled, then confirmed", {[](THexDlg&) { return mrCancel; }, hex_ok(clRed)}, clWhite, clRed, 2},
        {"both cancelled", {}, clWhite, clWhite, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nova_mapa();
        shown.clear();
        hex_shown = 0;
        hex_answers = c.answers;

        mapa->vyber_objekt(49, 50);

        EXPECT_EQ(count_shown(HexDlg), c.shown);
        EXPECT_EQ(hex(0)->stetec->Color, c.cell0);
        EXPECT_EQ(hex(3)->stetec->Color, c.cell3);
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 40), c.cell0);
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 60), c.cell3);
        // Whether a hex was confirmed or all were refused, the search must end with the cursor
        // cleared and each node's mark back at -1, so that the next press can offer the same
        // hexes.
        EXPECT_EQ(mapa->hex_kurzor.aktualni, nullptr);
        for (auto* n = mapa->hexy.prvni; n; n = n->dalsi)
            EXPECT_EQ(n->obsazeni, -1);
    }
}

TEST_F(MapaEditing, ARecolouredHexIsOfferedAgainByTheNextPressOnIt)
{
    // One answer for each press: the cell turns red first and blue after the second. A mark left
    // by the first press would keep the dialog from opening again.
    hex_answers = {hex_ok(clRed), hex_ok(clBlue)};
    mapa->vyber_objekt(66, 100);
    mapa->vyber_objekt(66, 100);

    EXPECT_EQ(count_shown(HexDlg), 2);
    EXPECT_EQ(hex(4)->stetec->Color, clBlue);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 100), clBlue);
}

// The point lies outside the cells, so no dialog opens and the search ends with an empty cursor.
TEST_F(MapaEditing, APressOnNoPlaceAndNoHexChangesNothing)
{
    mapa->vyber_objekt(2, 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(mapa->hex_kurzor.aktualni, nullptr);
}

} // namespace
