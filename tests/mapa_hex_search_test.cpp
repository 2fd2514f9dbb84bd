#include "model/mapa.h"

#include "graphics/bitmap.h"
#include "model/dotazy.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A press with the select tool offers the colour of the cells it hits in the order a walk down
// the list meets them. Every search here is checked against such a walk over the same map.

namespace {

// Answers the hex colour dialog from a script and notes, each time it is shown, where the map's
// hex cursor stands.
class skriptovane_dotazy_t : public dotazy_t {
public:
    struct nabidka_t {
        seznam_prvek_t<hex_t>* uzel;
        std::int32_t obsazeni;
    };

    const mapa_t* mapa = nullptr;
    int ok_pri = -1; // the offer, counted from 0, that is confirmed; -1 for none
    TColor barva = clRed;
    std::vector<nabidka_t> nabidky;

    bool misto_ukaz() override { return false; }
    bool misto_s_popiskem() const override { return false; }
    int misto_strana_popisku() const override { return 0; }
    String misto_mezera() const override { return "0"; }
    String misto_popisek() const override { return ""; }
    TColor misto_barva() const override { return clBlack; }
    int misto_obrazek() const override { return 0; }
    String misto_sirka() const override { return "20"; }
    String misto_vyska() const override { return "20"; }
    bool hex_ukaz() override
    {
        auto* n = mapa->hex_kurzor.aktualni;
        nabidky.push_back({n, n ? n->obsazeni : -2});
        return int(nabidky.size()) - 1 == ok_pri;
    }
    TColor hex_barva() const override { return barva; }
    void upozorni(const String&) override {}
};

class MapaHexSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        predtim_ = Dotazy;
        Dotazy = &dotazy;
    }
    void TearDown() override { Dotazy = predtim_; }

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
        dotazy.nabidky.clear();
        dotazy.ok_pri = ok_pri;
        dotazy.barva = TColor(0x010000 * ++barvy_);

        mapa.vyber_objekt(x, y);

        const std::size_t ukazano = ok_pri >= 0 && std::size_t(ok_pri) < cekane.size() ? ok_pri + 1 : cekane.size();
        ASSERT_EQ(dotazy.nabidky.size(), ukazano);
        for (std::size_t k = 0; k < ukazano; ++k) {
            EXPECT_EQ(dotazy.nabidky[k].uzel, cekane[k]) << "offer " << k;
            EXPECT_EQ(dotazy.nabidky[k].obsazeni, 0) << "offer " << k;
        }
        const seznam_prvek_t<hex_t>* prebarveny = ok_pri >= 0 && ukazano == std::size_t(ok_pri) + 1 ? cekane[ok_pri] : nullptr;
        std::size_t k = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++k) {
            EXPECT_EQ(n->objekt->stetec->Color, n == prebarveny ? dotazy.barva : pred[k]) << "cell " << k;
            EXPECT_EQ(n->obsazeni, -1) << "cell " << k;
        }
        EXPECT_EQ(mapa.hex_kurzor.aktualni, nullptr);
    }

    skriptovane_dotazy_t dotazy;
    int barvy_ = 0;

private:
    dotazy_t* predtim_ = nullptr;
};

struct GridCase {
    int rows, cols, height;
};

// A cell kind of its own; the search must reach it where it stands.
struct jiny_hex : hex_t {
    using hex_t::hex_t;
};

TEST_F(MapaHexSearch, APressIsOfferedTheCellsAWalkWouldHitInItsOrder)
{
    // Heights 0 to 3 give cells of width 0 all standing on one line; odd heights round down.
    const GridCase cases[] = {{7, 9, 16}, {1, 1, 30}, {1, 12, 8}, {12, 1, 8}, {5, 6, 31}, {6, 7, 3},
                              {4, 5, 2},  {3, 4, 0},  {9, 8, 40}, {2, 2, 1},  {11, 10, 5}};
    std::mt19937 rng(20261225);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const GridCase& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.rows) + " x " + std::to_string(c.cols) + " h" + std::to_string(c.height));
        const hex_t vzor(0, 0, c.height);
        TBitmap bitmap;
        mapa_t mapa(bitmap.GetCanvas(), c.rows, c.cols, &vzor);
        bitmap.SetWidth(mapa.sirka_v_pixelech());
        bitmap.SetHeight(mapa.vyska_v_pixelech());
        int k = 0;
        for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++k)
            if (k % 4 == 1) {
                hex_t* jiny = new jiny_hex(n->objekt->stred.x, n->objekt->stred.y, *n->objekt);
                delete n->objekt;
                n->objekt = jiny;
            }
        mapa.kresli(mapa.platno);

        const int r = vzor.vyska / 2, w = mapa.sirka_v_pixelech(), h = mapa.vyska_v_pixelech();
        std::vector<TPoint> body = {{0, 0},      {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {-1, -1}, {w, h},
                                    {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 0}, {0, INT_MAX}};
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

TEST_F(MapaHexSearch, CellsAddedToTheListAfterTheGridAreOfferedInListOrderToo)
{
    const hex_t vzor(0, 0, 20);
    TBitmap bitmap;
    mapa_t mapa(bitmap.GetCanvas(), 3, 3, &vzor);
    bitmap.SetWidth(mapa.sirka_v_pixelech());
    bitmap.SetHeight(mapa.vyska_v_pixelech());
    // One over the middle cell, one far outside the grid.
    const TPoint stred = mapa.hexy.prvni->dalsi->dalsi->dalsi->dalsi->objekt->stred;
    mapa.hexy.pridej(new hex_t(stred.x + 3, stred.y, vzor));
    mapa.hexy.pridej(new hex_t(500, 500, vzor));
    mapa.kresli(mapa.platno);

    for (const TPoint& p : {stred, TPoint(stred.x + 5, stred.y), TPoint(500, 500), TPoint(-5, -5)})
        for (int ok_pri : {-1, 0, 1})
            stiskni(mapa, p.x, p.y, ok_pri);
}

} // namespace
