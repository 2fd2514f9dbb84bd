/*
 * Draws a 2 by 2 map of cells into a bitmap and reads single pixels back. The fixture gives each
 * test its own map and bitmap. One test adds overlapping places and a selection, then checks paint
 * order and cursors; the other checks a pixel that no cell covers.
 */
#include "graphics/bitmap.h"
#include "model/mapa.h"

#include <gtest/gtest.h>

namespace {

class MapaDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        const hex_t vzor(0, 0, 30);
        // The map has to exist before the bitmap gets its size, since both measures come from it.
        m = std::make_unique<mapa_t>(bmp.GetCanvas(), 2, 2, &vzor);
        bmp.SetHeight(m->vyska_v_pixelech());
        bmp.SetWidth(m->sirka_v_pixelech());
    }
    TBitmap bmp;
    std::unique_ptr<mapa_t> m;
};

TEST_F(MapaDrawing, PlacesAreDrawnOverCellsInListOrderAndCursorsAreLeftAlone)
{
    // The red box spans x 19 to 29 and y 25 to 35, the blue one x 21 to 31 and y 28 to 38, so (24,
    // 31) lies in both and (20, 34) in red alone.
    m->mista.pridej(new misto_t({24, 30}, 10, 10, mesto, clRed, clRed, "", 0, bez_popisku));
    m->mista.pridej(new misto_t({26, 33}, 10, 10, vez, clBlue, clBlue, "", 0, bez_popisku));
    m->vybrane_misto.posun();
    m->kresli(m->platno);
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(24, 31), clBlue); // later place on top
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(20, 34), clRed); // the earlier one where alone
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(24, 20), clWhite); // cell fill
    EXPECT_EQ(bmp.GetCanvas()->GetPixel(16, 15), clGray); // cell corner
    EXPECT_EQ(m->vybrane_misto.objekt(), m->mista.prvni_objekt());
    EXPECT_EQ(m->mista.prvni->obsazeni, 0);
    EXPECT_EQ(m->mista.posledni->obsazeni, -1);
    for (auto* n = m->hexy.prvni; n; n = n->dalsi)
        EXPECT_EQ(n->obsazeni, -1);
    m->vybrane_misto.vynuluj();
}

TEST_F(MapaDrawing, RedrawChangesOnlyPixelsUnderCellsAndPlaces)
{
    TCanvas* c = bmp.GetCanvas();
    c->Brush->Color = clLime;
    c->FillRect(TRect(0, 0, 3, 3)); // the corner lies outside every cell
    m->kresli(c);
    EXPECT_EQ(c->GetPixel(1, 1), clLime);
}

} // namespace
