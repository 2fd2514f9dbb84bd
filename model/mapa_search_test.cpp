#include "graphics/bitmap.h"
#include "model/mapa.h"
#include "test_support/skriptovane_dotazy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

// A press with the select tool selects the first place that holds it, or else offers the colour
// of the cells it hits, in the order a walk down the lists meets them. Every search here is
// checked against such a walk over the same map.

namespace {

class MapaSearch : public ::testing::Test {
protected:
    // A map of that many rows and columns of cells of that height, on a bitmap of its size.
    struct Obraz {
        const hex_t vzor;
        TBitmap bitmap;
        mapa_t mapa;
        Obraz(int radky, int sloupce, int vyska) : vzor(0, 0, vyska), mapa(bitmap.GetCanvas(), radky, sloupce, &vzor)
        {
            bitmap.SetWidth(mapa.sirka_v_pixelech());
            bitmap.SetHeight(mapa.vyska_v_pixelech());
        }
    };

    // The cells a walk from the first hits at (x, y), in the order it meets them.
    static std::vector<seznam_prvek_t<hex_t>*> zasahy(mapa_t& mapa, int x, int y)
    {
        std::vector<seznam_prvek_t<hex_t>*> out;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi)
            if (n->objekt->obsahuje(x, y))
                out.push_back(n);
        return out;
    }

    // Presses at (x, y), confirming the offer ok_pri (or none), and checks the offers, the cursor
    // and the colours against a walk.
    void stiskni(mapa_t& mapa, int x, int y, int ok_pri)
    {
        SCOPED_TRACE("press at " + std::to_string(x) + ", " + std::to_string(y) + ", OK at offer "
                     + std::to_string(ok_pri));
        const auto cekane = zasahy(mapa, x, y);
        std::vector<TColor> pred;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi)
            pred.push_back(n->objekt->stetec->Color);
        dotazy.mapa = &mapa;
        dotazy.zapomen();
        dotazy.hex_odpovedi.assign(std::size_t(std::max(ok_pri, 0)), std::nullopt);
        const TColor barva(0x010000 * ++barvy_);
        if (ok_pri >= 0)
            dotazy.hex_odpovedi.push_back(barva);

        mapa.vyber_objekt(x, y);

        const std::size_t ukazano = ok_pri >= 0 && std::size_t(ok_pri) < cekane.size() ? ok_pri + 1 : cekane.size();
        ASSERT_EQ(dotazy.nabidky.size(), ukazano);
        for (std::size_t k = 0; k < ukazano; ++k) {
            EXPECT_EQ(dotazy.nabidky[k].uzel, cekane[k]) << "offer " << k;
            EXPECT_EQ(dotazy.nabidky[k].obsazeni, 0) << "offer " << k;
        }
        const seznam_prvek_t<hex_t>* prebarveny
            = ok_pri >= 0 && ukazano == std::size_t(ok_pri) + 1 ? cekane[ok_pri] : nullptr;
        std::size_t k = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++k) {
            EXPECT_EQ(n->objekt->stetec->Color, n == prebarveny ? barva : pred[k]) << "cell " << k;
            EXPECT_EQ(n->obsazeni, -1) << "cell " << k;
        }
        EXPECT_EQ(mapa.hex_kurzor.aktualni, nullptr);
    }

    skriptovane_dotazy_t dotazy;
    int barvy_ = 0;
};

struct GridCase {
    int rows, cols, height;
};

// A cell kind of its own; the search must reach it where it stands.
struct jiny_hex : hex_t {
    using hex_t::hex_t;
};

TEST_F(MapaSearch, APressIsOfferedTheCellsAWalkWouldHitInItsOrder)
{
    // Heights 0 to 3 give cells of width 0 all standing on one line; odd heights round down.
    const GridCase cases[] = {{7, 9, 16}, {1, 1, 30}, {1, 12, 8}, {12, 1, 8}, {5, 6, 31}, {6, 7, 3},
                              {4, 5, 2},  {3, 4, 0},  {9, 8, 40}, {2, 2, 1},  {11, 10, 5}};
    std::mt19937 rng(20261225);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const GridCase& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.rows) + " x " + std::to_string(c.cols) + " h"
                     + std::to_string(c.height));
        Obraz obraz(c.rows, c.cols, c.height);
        mapa_t& mapa = obraz.mapa;
        int k = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++k)
            if (k % 4 == 1) {
                hex_t* jiny = new jiny_hex(n->objekt->stred.x, n->objekt->stred.y, *n->objekt);
                delete n->objekt;
                n->objekt = jiny;
            }
        mapa.kresli(mapa.platno);

        const int r = obraz.vzor.vyska / 2, w = mapa.sirka_v_pixelech(), h = mapa.vyska_v_pixelech();
        std::vector<TPoint> body = {{0, 0}, {w - 1, 0},         {0, h - 1},         {w - 1, h - 1}, {-1, -1},
                                    {w, h}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 0},   {0, INT_MAX}};
        // Every cell's centre, the ends of its inner circle along both axes, and just beyond them.
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi) {
            const TPoint s = n->objekt->stred;
            for (int dx : {-r - 1, -r, 0, r, r + 1})
                for (int dy : {-r - 1, -r, 0, r, r + 1})
                    if (dx == 0 || dy == 0 || pick(0, 3) == 0)
                        body.push_back({s.x + dx, s.y + dy});
        }
        const int okraj = 2 * c.height + 3;
        for (int i = 0; i < 300; ++i)
            body.push_back({pick(-okraj, w + okraj), pick(-okraj, h + okraj)});
        for (const TPoint& p : body) {
            stiskni(mapa, p.x, p.y, -1);
            stiskni(mapa, p.x, p.y, pick(0, 2));
        }
    }
}

TEST_F(MapaSearch, CellsAddedToTheListAfterTheGridAreOfferedInListOrderToo)
{
    Obraz obraz(3, 3, 20);
    mapa_t& mapa = obraz.mapa;
    const hex_t& vzor = obraz.vzor;
    // One over the middle cell, one far outside the grid.
    const TPoint stred = mapa.hexy.prvni->dalsi->dalsi->dalsi->dalsi->objekt->stred;
    mapa.hexy.pridej(new hex_t(stred.x + 3, stred.y, vzor));
    mapa.hexy.pridej(new hex_t(500, 500, vzor));
    mapa.kresli(mapa.platno);

    for (const TPoint& p : {stred, TPoint(stred.x + 5, stred.y), TPoint(500, 500), TPoint(-5, -5)})
        for (int ok_pri : {-1, 0, 1})
            stiskni(mapa, p.x, p.y, ok_pri);
}

TEST_F(MapaSearch, APressSelectsTheFirstPlaceAWalkFindsThere)
{
    // Big enough that a huge place covers more of the index's buckets than it keeps one in.
    Obraz obraz(60, 60, 30);
    mapa_t& mapa = obraz.mapa;
    const int w = mapa.sirka_v_pixelech(), h = mapa.vyska_v_pixelech();
    mapa.kresli(mapa.platno);
    dotazy.mapa = &mapa;
    std::mt19937 rng(1225);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char* popisky[] = {"", "Mesto", "J", "Hrad na skale"};

    // Places come both behind the map's back and through its own insertions and deletions, over
    // each other, across the picture's edges, beyond them, too thin to hold a point, or huge.
    for (int krok = 0; krok < 1500; ++krok) {
        SCOPED_TRACE("step " + std::to_string(krok));
        const int co = pick(0, 9);
        const bool velke = pick(0, 19) == 0;
        const int sirka = velke ? pick(1200, 3000) : pick(0, 9) == 0 ? pick(0, 2) : pick(4, 60);
        const int vyska = velke ? pick(1200, 3000) : pick(0, 9) == 0 ? pick(0, 2) : pick(4, 60);
        // Most of them crowd into one corner, where they overlap.
        const TPoint kde
            = pick(0, 3) ? TPoint(pick(-40, 200), pick(-40, 200)) : TPoint(pick(-80, w + 80), pick(-80, h + 80));
        if (co == 0) {
            mapa.mista.pridej(new misto_t(kde, vyska, sirka, mesto, clRed, clRed, popisky[pick(0, 3)], pick(0, 10),
                                          std::uint8_t(pick(0, 4))));
        } else if (co <= 2) {
            skriptovane_dotazy_t::misto_odpoved_t odpoved;
            const int strana = pick(-1, 3); // -1 for no label
            odpoved.s_popiskem = strana >= 0;
            odpoved.strana = strana;
            odpoved.popisek = popisky[pick(0, 3)];
            odpoved.sirka = std::to_string(sirka);
            odpoved.vyska = std::to_string(vyska);
            dotazy.misto_odpovedi = {odpoved};
            mapa.vloz_misto(kde.x, kde.y);
        } else if (co == 3 && mapa.vybrane_misto.objekt()) {
            mapa.vymaz_objekt();
        } else {
            TPoint p = kde;
            if (mapa.mista.posledni && pick(0, 2) == 0) {
                // On an edge of a box or just inside it.
                const misto_t& m = *mapa.mista.posledni->objekt;
                p = TPoint(pick(0, 1) ? m.levy_okraj() + pick(0, 1) : m.pravy_okraj() - pick(0, 1),
                           pick(m.horni_okraj(), m.dolni_okraj()));
            }
            mapa.vyber_objekt(p.x, p.y);
            seznam_prvek_t<misto_t>* cekany = nullptr;
            for (auto* n = mapa.mista.prvni; n && !cekany; n = n->dalsi)
                if (n->objekt->obsahuje(p.x, p.y) == 1)
                    cekany = n;
            ASSERT_EQ(mapa.vybrane_misto.aktualni, cekany) << "press at " << p.x << ", " << p.y;
            for (auto* n = mapa.mista.prvni; n; n = n->dalsi)
                ASSERT_EQ(n->obsazeni, n == cekany ? 0 : -1);
        }
    }
}

// The index of places covers the picture only; a press on its last or first column or row, or
// just past it, still selects a place that reaches there.
TEST_F(MapaSearch, APressOnOrJustPastAnEdgeOfThePictureSelectsAPlaceReachingThere)
{
    Obraz obraz(10, 10, 30);
    mapa_t& mapa = obraz.mapa;
    const int w = mapa.sirka_v_pixelech(), h = mapa.vyska_v_pixelech();
    mapa.kresli(mapa.platno);
    const TPoint presses[] = {{w - 1, h / 2}, {w, h / 2},  {w / 2, h - 1}, {w / 2, h}, {w, h},
                              {0, h / 2},     {-1, h / 2}, {w / 2, 0},     {w / 2, -1}};
    for (const TPoint p : presses) {
        SCOPED_TRACE(::testing::Message() << "press at " << p.x << ", " << p.y);
        mapa.mista.pridej(new misto_t(p, 20, 20, mesto, clRed, clRed, "", 0, bez_popisku));
        auto* misto = mapa.mista.posledni;
        ASSERT_EQ(misto->objekt->obsahuje(p.x, p.y), 1);
        mapa.vyber_objekt(p.x, p.y);
        EXPECT_EQ(mapa.vybrane_misto.aktualni, misto);
        mapa.vymaz_objekt();
        EXPECT_EQ(mapa.mista.prvni, nullptr);
    }
}

} // namespace
