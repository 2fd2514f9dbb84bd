/*
 * Presses points on a map, with dialog answers scripted in advance, and checks the selection, the
 * lists, the dialogs shown and the pixels. A press looks for a place first: an unselected one
 * becomes selected, while the selected one opens its dialog. If no place holds the point, the
 * cells there are offered for recolouring. The tests also follow what is left after a cancelled
 * dialog or a number that can't be converted.
 */
#include "base/econvert_error.h"
#include "test_support/mapa_editing_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

using odpoved_t = skriptovane_dotazy_t::misto_odpoved_t;

TEST_F(MapaEditing, APressOnAnEdgeOfABoxNeitherSelectsNorOpensThePlaceDialog)
{
    // Box of the place at (66, 100), 20 x 20: edges at x 56 and 76, y 90 and 110.
    misto_t* m = pridej(66, 100, 20, 20);
    // The last two points are corners. Only the place dialog is counted below, because a press
    // that misses the place may still offer the cell under it.
    const TPoint edges[] = {{56, 100}, {76, 100}, {66, 90}, {66, 110}, {56, 90}, {76, 110}};
    for (const TPoint p : edges) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        dotazy.misto_ukazano = 0;
        mapa->vyber_objekt(p.x, p.y);
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);

        mapa->vyber_objekt(66, 100);
        ASSERT_EQ(mapa->vybrane_misto.objekt(), m);
        // Pressed while the place is selected, the edge still counts as outside: the selection is
        // dropped and no dialog opens.
        mapa->vyber_objekt(p.x, p.y);
        EXPECT_EQ(dotazy.misto_ukazano, 0);
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    }
}

TEST_F(MapaEditing, WhereTwoPlacesOverlapTheOlderOneIsSelectedAndHighlighted)
{
    misto_t* starsi = pridej(60, 100, 20, 20);
    misto_t* novejsi = pridej(70, 100, 20, 20);
    ASSERT_EQ(frame_pixels(*starsi), 0);

    // The boxes span x 50 to 70 and 60 to 80, so x 65 lies in both. The search goes by list order
    // and takes the older place, although the newer one is painted on top.
    mapa->vyber_objekt(65, 100);

    EXPECT_EQ(mapa->vybrane_misto.objekt(), starsi);
    EXPECT_GT(frame_pixels(*starsi), 0);
    EXPECT_TRUE(dotazy.nic_neukazano());
    EXPECT_EQ(mista(), (std::vector<misto_t*>{starsi, novejsi}));
}

// With the box unticked the gap text must not even be converted, or this insertion would throw;
// the place gets an empty label, gap 0 and bez_popisku whatever the other fields hold.
TEST_F(MapaEditing, LabelFieldsAreIgnoredWhileTheBoxIsUnticked)
{
    odpoved_t odpoved;
    odpoved.s_popiskem = false;
    odpoved.strana = 3;
    odpoved.popisek = "Brno";
    odpoved.mezera = "not a number";
    dotazy.misto_odpovedi = {odpoved};
    mapa->vloz_misto(40, 50);

    ASSERT_EQ(mista().size(), 1u);
    EXPECT_EQ(mista()[0]->popisek, "");
    EXPECT_EQ(mista()[0]->mezera, 0);
    EXPECT_EQ(mista()[0]->poloha_popisku, bez_popisku);
}

// Fields are read in the order mezera, sirka, vyska, and mezera only when popisek is true. So
// "gap", "w", "h" reports 'gap', while "2.5", "x" without a label reports '2.5'. A whole number
// too large for an int, such as 99999999999, fails like any other bad text.
struct BadNumberCase {
    bool popisek;
    const char* mezera;
    const char* sirka;
    const char* vyska;
    const char* reported; // the field reported: the first bad one in reading order
};

TEST_F(MapaEditing, ANumberThatIsNotAnIntegerIsReportedAndLosesNoPlace)
{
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
        odpoved_t odpoved;
        odpoved.s_popiskem = c.popisek;
        odpoved.mezera = c.mezera;
        odpoved.sirka = c.sirka;
        odpoved.vyska = c.vyska;
        // Two dialogs open in each case, one for the edit and one for the insertion, and each uses
        // up one answer.
        dotazy.misto_odpovedi = {odpoved, odpoved};
        misto_t* m = pridej(66, 100, 20, 20, clRed);
        mapa->vyber_objekt(66, 100);
        ASSERT_EQ(mapa->vybrane_misto.objekt(), m);
        // Without a frame at this point, the later check that none is left would prove nothing.
        ASSERT_GT(frame_pixels(*m), 0);

        // Called directly, so the exception reaches the test. The place survives a failed
        // conversion but ends up unselected, whereas Cancel selects it again.
        EXPECT_THROW(mapa->vyber_objekt(66, 100), EConvertError);
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
        EXPECT_EQ(frame_pixels(*m), 0) << "the map is redrawn";
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 106), clRed);

        // As an event handler would run it.
        dotazy.obsluz([&] { mapa->vloz_misto(33, 40); });
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
        ASSERT_EQ(dotazy.chyby.size(), 1u);
        // The quotes are part of the searched text; for an empty field they are all there is to
        // find.
        EXPECT_NE(dotazy.chyby[0].find(c.reported), String::npos) << dotazy.chyby[0];
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 40), clWhite);
    }
}

TEST_F(MapaEditing, CancelInThePlaceDialogKeepsThePlaceAndSelectsItAgain)
{
    misto_t* m = pridej(66, 100, 20, 20);
    mapa->vyber_objekt(66, 100);
    dotazy.misto_odpovedi = {std::nullopt};

    mapa->vyber_objekt(68, 98);

    EXPECT_EQ(dotazy.misto_ukazano, 1);
    EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    EXPECT_EQ(mapa->vybrane_misto.objekt(), m);
    EXPECT_GT(frame_pixels(*m), 0);
}

// Answers are used up one per offer, and an offer that finds none left counts as cancelled, which
// is why the empty list gives two offers and no new colour.
struct HexAnswerCase {
    const char* name;
    std::deque<std::optional<TColor>> answers;
    TColor cell0, cell3;
    int shown;
};

TEST_F(MapaEditing, APressOnHexesOffersEachHitHexUntilOneIsConfirmed)
{
    // (49, 50) lies within cell 0 and cell 3 and no other.
    const HexAnswerCase cases[] = {
        {"confirmed at once", {clRed}, clRed, clWhite, 1},
        {"cancelled, then confirmed", {std::nullopt, clRed}, clWhite, clRed, 2},
        {"both cancelled", {}, clWhite, clWhite, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nova_mapa();
        dotazy.hex_odpovedi = c.answers;

        mapa->vyber_objekt(49, 50);

        // This has to stop the test on a mismatch, because the loop below indexes the offers up to
        // c.shown.
        ASSERT_EQ(int(dotazy.nabidky.size()), c.shown);
        for (int k = 0; k < c.shown; ++k)
            EXPECT_EQ(dotazy.nabidky[k].uzel, uzel(k == 0 ? 0 : 3)) << "offer " << k;
        EXPECT_EQ(hex(0)->stetec->Color, c.cell0);
        EXPECT_EQ(hex(3)->stetec->Color, c.cell3);
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 40), c.cell0);
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 60), c.cell3);
        // The walk over the cells must let go of its cursor however it ends, by a confirmed colour
        // or by running out of hits.
        EXPECT_EQ(mapa->hex_kurzor.aktualni, nullptr);
        for (auto* n = mapa->hexy.prvni; n; n = n->dalsi)
            EXPECT_EQ(n->obsazeni, -1);
    }
}

TEST_F(MapaEditing, ARecolouredHexIsOfferedAgainByTheNextPressOnIt)
{
    dotazy.hex_odpovedi = {clRed, clBlue};
    mapa->vyber_objekt(66, 100);
    mapa->vyber_objekt(66, 100);

    // Offers add up over both presses, so two means one for each: the confirmed colour ended the
    // press, and the recoloured cell was still found.
    EXPECT_EQ(dotazy.nabidky.size(), 2u);
    EXPECT_EQ(hex(4)->stetec->Color, clBlue);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 100), clBlue);
}

TEST_F(MapaEditing, APressOnNoPlaceAndNoHexChangesNothing)
{
    mapa->vyber_objekt(2, 2);
    EXPECT_TRUE(dotazy.nic_neukazano());
    EXPECT_EQ(mapa->hex_kurzor.aktualni, nullptr);
}

} // namespace
