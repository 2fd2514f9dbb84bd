#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "objects/misto.h"
#include "test_support/canvas_fast_path_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

// Maps as users paint them: cells of one shape in many colours, and places over them. Stamps
// follow the shapes whatever the colours, so every picture here is compared, pixel for pixel,
// with what a plain QPainter draws for the same polygons.

namespace {

TEST(CanvasColouredMap, MapsOfManyColoursMatchPlainQPainter)
{
    struct Look {
        const char* name;
        // The fill of cell i in column i / rows, row i % rows; the places' colour where any.
        std::function<TColor(int i, int rows, std::mt19937& random)> fill;
        bool places;
    };
    const TColor terrain[] = {clGreen, clOlive, clNavy, clTeal, clSilver, clYellow, clAqua, clLime};
    const Look looks[] = {
        {"terrain", [&](int, int, std::mt19937& r) { return r() % 10 < 3 ? terrain[r() % 8] : clWhite; }, false},
        {"every cell its own colour", [](int i, int, std::mt19937&) { return TColor(i * 2654435761u & 0xFFFFFF); },
         false},
        {"a colour for each row", [](int i, int rows, std::mt19937&) { return TColor(0x102030u * (i % rows + 1)); },
         false},
        {"a colour for every other column",
         [](int i, int rows, std::mt19937&) { return (i / rows) % 2 ? clYellow : clWhite; }, false},
        {"painted", [](int, int, std::mt19937& r) { return r() % 10 < 3 ? TColor(r() & 0xFFFFFF) : clWhite; }, true},
    };
    for (const Look& look : looks)
        for (int height : {4, 8, 16}) {
            SCOPED_TRACE(std::string(look.name) + ", height " + std::to_string(height));
            std::mt19937 random(16);
            const hex_t vzor(0, 0, height);
            const int rows = 24, columns = 60;
            mapa_t mapa(nullptr, rows, columns, &vzor);
            int i = 0;
            for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
                n->objekt->stetec->Color = look.fill(i, rows, random);
            const int width = mapa.sirka_v_pixelech(), heightPx = mapa.vyska_v_pixelech();
            for (int k = 0; look.places && k < 60; ++k) {
                const TColor colour = random() & 0xFFFFFF;
                const TPoint at(int(random() % std::uint32_t(width)), int(random() % std::uint32_t(heightPx)));
                mapa.mista.pridej(new misto_t(at, 4 + int(random() % 30), 4 + int(random() % 30),
                                              random() % 2 ? vez : mesto, colour, colour, "", 0, bez_popisku));
            }
            expectRedrawsMatchPlainQPainter(mapa, width, heightPx);
        }
}

} // namespace
