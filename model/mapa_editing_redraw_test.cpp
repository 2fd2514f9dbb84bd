/*
 * Runs edits on a map with scripted dialog answers and reads pixels back to tell a local repaint
 * from a full one. Two traces give a full redraw away: it wipes the frame of a selected place, and
 * it paints over a mark set far from the edit. Answers must be queued in dotazy before the call
 * that opens the dialog.
 */
#include "test_support/mapa_editing_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using MapaEditingRedraw = MapaEditing;

TEST_F(MapaEditingRedraw, InsertingDrawsOnlyTheNewPlaceAndKeepsTheSelection)
{
    misto_t* vybrane = pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);
    ASSERT_GT(frame_pixels(*vybrane), 0);

    dotazy.misto_odpovedi = {skriptovane_dotazy_t::misto_odpoved_t{}};
    mapa->vloz_misto(33, 40);

    const auto vysledek = mista();
    ASSERT_EQ(vysledek.size(), 2u);
    EXPECT_EQ(vysledek[0], vybrane);
    EXPECT_EQ(vysledek[1]->stred, TPoint(33, 40));
    EXPECT_EQ(mapa->vybrane_misto.objekt(), vybrane);
    // The frame is put on the canvas when a place is selected, and kresli wipes it, so pixels
    // still left here mean the insertion painted just its own place.
    EXPECT_GT(frame_pixels(*vybrane), 0) << "no full redraw";
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 46), clBlack);
}

TEST_F(MapaEditingRedraw, InsertingCancelledAddsNothing)
{
    dotazy.misto_odpovedi = {std::nullopt};
    mapa->vloz_misto(33, 40);
    EXPECT_TRUE(mista().empty());
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 46), clWhite);
}

TEST_F(MapaEditingRedraw, DeletingRemovesTheSelectedPlaceAndRedraws)
{
    misto_t* prvni = pridej(33, 120, 16, 16);
    pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);

    mapa->vymaz_objekt();

    EXPECT_EQ(mista(), std::vector<misto_t*>{prvni});
    EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
    EXPECT_TRUE(dotazy.upozorneni.empty());
    // This point lay in the deleted box, y 90 to 110, so white means the cell beneath was painted
    // again.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 106), clWhite);
}

// Clearing the selection empties the cursor but paints nothing, and a refused deletion paints
// nothing either, so the stale frame stays on the canvas until kresli runs.
TEST_F(MapaEditingRedraw, DeletingWithoutASelectionWarnsAndLeavesTheFrameUntilTheNextFullRedraw)
{
    misto_t* m = pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);

    mapa->zrus_vyber();
    EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
    EXPECT_GT(frame_pixels(*m), 0);

    mapa->vymaz_objekt();
    EXPECT_EQ(dotazy.upozorneni, std::vector<String>{"Neni vybran objekt k smazani"});
    EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    EXPECT_GT(frame_pixels(*m), 0);

    mapa->kresli(mapa->platno);
    EXPECT_EQ(frame_pixels(*m), 0);
}

struct PartialEditCase {
    const char* name;
    std::function<void()> edit;
    TPoint shows; // a pixel the edit must have changed
    TColor colour; // to this colour
};

// A mark under the far cell 8 at (99, 120), where any full redraw paints white, shows whether an
// edit near cell 0 redrew more than its neighbourhood.
TEST_F(MapaEditingRedraw, AnEditRedrawsOnlyAroundWhatItChanged)
{
    // The lambdas reach the map through the fixture when they are called, after nova_mapa, so each
    // case edits its own new map.
    const PartialEditCase cases[] = {
        {"recolour",
         [&] {
             dotazy.hex_odpovedi = {clRed};
             mapa->vyber_objekt(33, 40);
         },
         {33, 40},
         clRed},
        {"delete",
         [&] {
             pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             mapa->vymaz_objekt();
         },
         {33, 46},
         clWhite},
        {"replace",
         [&] {
             pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             dotazy.misto_odpovedi = {skriptovane_dotazy_t::misto_odpoved_t{}};
             // A press inside the box of the selected place, here x 23 to 43, opens the place
             // dialog instead of selecting, so the answer has to be queued after the first press
             // and before this one.
             mapa->vyber_objekt(30, 40);
         },
         {36, 46},
         clBlack},
        {"cancelled edit",
         [&] {
             misto_t* m = pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             dotazy.misto_odpovedi = {std::nullopt};
             mapa->vyber_objekt(33, 40);
             EXPECT_EQ(mapa->vybrane_misto.objekt(), m);
         },
         {33, 46},
         clBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nova_mapa();
        TCanvas* canvas = mapa->platno;
        // The map draws with this same canvas, so colour and style are both set here instead of
        // relying on what its last drawing left in the brush.
        canvas->Brush->Color = clLime;
        canvas->Brush->Style = bsSolid;
        canvas->FillRect(TRect(98, 119, 100, 121));

        c.edit();

        EXPECT_EQ(canvas->GetPixel(c.shows.x, c.shows.y), c.colour);
        EXPECT_EQ(canvas->GetPixel(99, 120), clLime);
        mapa->zrus_vyber();
        mapa->kresli(canvas);
        EXPECT_EQ(canvas->GetPixel(99, 120), clWhite) << "a full redraw paints over the mark";
    }
}

} // namespace
