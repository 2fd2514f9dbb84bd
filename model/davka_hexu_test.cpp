#include "model/davka_hexu.h"

#include "graphics/bitmap.h"
#include "model/mapa.h"
#include "test_support/first_difference.h"
#include "test_support/hex_bez_vyplne.h"
#include "test_support/plain_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A big map's cells are read a stretch at a time on several threads and drawn as columns; the
// picture must be plain QPainter's of every cell in list order, and the pen and the brush those
// of every cell drawing itself, across the threads' stretches and the map's, and once the list
// is not the one built.

namespace {

struct Look {
    const char* name;
    std::function<void(mapa_t& m)> change;
};

void each_cell(mapa_t& m, const std::function<void(seznam_prvek_t<hex_t>& n, int k)>& f)
{
    int k = 0;
    for (auto* n = m.hexy.prvni; n; n = n->dalsi, ++k)
        f(*n, k);
}

TEST(DavkaHexu, BigMapsDrawnAStretchAtATimeMatchPlainQPainter)
{
    const Look looks[] = {
        {"as built", [](mapa_t&) {}},
        {"every cell its own colour",
         [](mapa_t& m) {
             each_cell(m, [](seznam_prvek_t<hex_t>& n, int k) {
                 n.objekt->stetec->Color = TColor((k * 2654435761u) & 0xFFFFFF);
             });
         }},
        {"other looks and kinds now and then",
         [](mapa_t& m) {
             each_cell(m, [](seznam_prvek_t<hex_t>& n, int k) {
                 if (k % 4096 == 4095 || k % 997 == 3) {
                     hex_t* jiny = new hex_bez_vyplne(n.objekt->stred.x, n.objekt->stred.y, *n.objekt);
                     delete n.objekt;
                     n.objekt = jiny;
                     // Drawn as a plain cell it would show its fill.
                     jiny->stetec->Color = clYellow;
                 }
                 if (k % 1500 == 7)
                     n.objekt->pero->Width = 2;
                 if (k % 2999 == 11)
                     n.objekt->pero->Mode = pmNot;
                 if (k % 5 == 1)
                     n.objekt->pero->Color = clRed;
             });
         }},
        {"a cell added to the list",
         [](mapa_t& m) {
             m.hexy.pridej(new hex_t(40, 40, *m.hexy.prvni_objekt()));
             m.hexy.posledni->objekt->stetec->Color = clNavy;
         }},
    };
    struct Size {
        int rows, columns;
    };
    // Stretches and the threads' pieces begin in the middle of a column, or, with 256 rows, at
    // a column's top.
    const Size sizes[] = {{300, 250}, {256, 300}};
    const hex_t vzor(0, 0, 8);
    for (const Size size : sizes)
        for (const Look& look : looks) {
            SCOPED_TRACE(::testing::Message() << look.name << ", " << size.rows << " rows");
            TBitmap fast, alone;
            mapa_t m(fast.GetCanvas(), size.rows, size.columns, &vzor);
            ASSERT_GT(std::size_t(size.rows * size.columns), davka_hexu_t::kNejvic);
            look.change(m);
            for (TBitmap* b : {&fast, &alone}) {
                b->SetHeight(m.vyska_v_pixelech());
                b->SetWidth(m.sirka_v_pixelech());
            }
            m.kresli(fast.GetCanvas());
            TCanvas* c = alone.GetCanvas();
            std::vector<const hex_t*> cells;
            each_cell(m, [c, &cells](seznam_prvek_t<hex_t>& n, int) {
                n.objekt->kresli(c);
                cells.push_back(n.objekt);
            });
            EXPECT_EQ(firstDifference(fast.Image(), PlainCells(cells, fast.GetWidth(), fast.GetHeight())), "");
            EXPECT_EQ(*fast.GetCanvas()->Pen, *c->Pen);
            EXPECT_EQ(*fast.GetCanvas()->Brush, *c->Brush);
        }
}

} // namespace
