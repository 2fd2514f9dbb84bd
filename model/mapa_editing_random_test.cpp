#include "test_support/mapa_editing_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A box around everything a place draws: its box and, when it has one, its label.
std::array<std::int64_t, 4> extent(mapa_t& mapa, const misto_t& m)
{
    TCanvas* c = mapa.platno;
    std::int64_t l = m.levy_okraj(), r = m.pravy_okraj(), t = m.horni_okraj(), b = m.dolni_okraj();
    if (m.poloha_popisku != bez_popisku && !m.popisek.empty()) {
        const int w = c->TextWidth(m.popisek), h = c->TextHeight(m.popisek);
        l = std::min<std::int64_t>(l, m.levy_okraj() - std::abs(m.mezera) - w);
        r = std::max<std::int64_t>(r, m.pravy_okraj() + std::abs(m.mezera) + w);
        t = std::min<std::int64_t>(t, m.horni_okraj() - std::abs(m.mezera) - h);
        b = std::max<std::int64_t>(b, m.dolni_okraj() + std::abs(m.mezera) + h);
    }
    return std::array<std::int64_t, 4>{l - 1, t - 1, r + 1, b + 1};
}

// No cursor is left on a node other than the selected place, which is a place of the map.
void expect_only_the_selection_occupied(const mapa_t& mapa, int step)
{
    const auto* sel = mapa.vybrane_misto.aktualni;
    int occupied = 0;
    for (auto* n = mapa.mista.prvni; n; n = n->dalsi) {
        ASSERT_EQ(n->obsazeni, n == sel ? 0 : -1) << "step " << step;
        occupied += n == sel;
    }
    ASSERT_EQ(occupied, sel ? 1 : 0) << "the selection is a place of the map, step " << step;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi)
        ASSERT_EQ(n->obsazeni, -1) << "step " << step;
}

// Every place shows at the middle of its bottom edge where nothing else lies over it.
void expect_uncovered_places_drawn(mapa_t& mapa, const TBitmap& bitmap, const std::vector<misto_t*>& all, int step)
{
    std::vector<std::array<std::int64_t, 4>> extents;
    for (const misto_t* m : all)
        extents.push_back(extent(mapa, *m));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const misto_t& m = *all[i];
        const int sx = m.stred.x, sy = m.dolni_okraj();
        if (sx < 0 || sy < 0 || sx >= bitmap.GetWidth() || sy >= bitmap.GetHeight())
            continue;
        bool hidden = false;
        for (std::size_t j = 0; j < all.size() && !hidden; ++j)
            hidden = j != i && extents[j][0] <= sx && sx <= extents[j][2] && extents[j][1] <= sy && sy <= extents[j][3];
        // The selection's dotted frame runs along its box.
        const TColor shown = mapa.platno->GetPixel(sx, sy);
        if (!hidden && !(&m == mapa.vybrane_misto.objekt() && shown == clBlack)) {
            ASSERT_EQ(shown, m.stetec->Color) << "place " << i << " is not drawn, step " << step;
        }
    }
}

// Thousands of presses of every tool at random points, in and beyond the picture, with the
// dialogs answered at random by valid and invalid values. After every step the selection is a
// place of the map or nothing, no cursor is left on a node it does not hold, no place was lost
// or made without a confirmed dialog, and every place shows where nothing else lies over it.
using MapaEditingRandom = MapaEditing;

TEST_F(MapaEditingRandom, RandomPressesOfEveryToolKeepTheMapConsistent)
{
    const unsigned seed = 4711;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TColor palette[] = {clRed, clBlue, clGreen, clNavy, clPurple, clTeal, clMaroon};
    const char* bad_numbers[] = {"", "abc", "1.5", " 5", "-", "99999999999"};

    // One answer for a place dialog and enough for every hex a press can hit, given before each
    // step whether it asks or not.
    auto answer_next_step = [&] {
        dotazy.misto_odpovedi.clear();
        dotazy.hex_odpovedi.clear();
        for (int k = 0; k < 3; ++k) {
            const TColor barva = palette[pick(0, 6)];
            dotazy.hex_odpovedi.push_back(pick(0, 1) ? std::optional<TColor>(barva) : std::nullopt);
        }
        const int kind = pick(0, 9);
        if (kind < 2) {
            dotazy.misto_odpovedi.push_back(std::nullopt);
            return false;
        }
        skriptovane_dotazy_t::misto_odpoved_t odpoved;
        odpoved.vyska = std::to_string(pick(4, 40));
        odpoved.sirka = std::to_string(pick(4, 40));
        odpoved.obrazek = pick(0, 1);
        odpoved.barva = palette[pick(0, 6)];
        odpoved.s_popiskem = pick(0, 1);
        odpoved.popisek = pick(0, 1) ? "Mesto" : "";
        odpoved.mezera = std::to_string(pick(-10, 10));
        odpoved.strana = pick(0, 3);
        if (kind < 4) {
            String* field[] = {&odpoved.vyska, &odpoved.sirka, &odpoved.mezera};
            *field[pick(0, odpoved.s_popiskem ? 2 : 1)] = bad_numbers[pick(0, 5)];
        }
        dotazy.misto_odpovedi.push_back(odpoved);
        return kind < 4;
    };

    std::size_t expected_places = 0;
    for (int step = 0; step < 3000; ++step) {
        const int tool = pick(0, 4);
        const int x = pick(-40, bitmap.GetWidth() + 40), y = pick(-40, bitmap.GetHeight() + 40);
        const bool selected = mapa->vybrane_misto.objekt() != nullptr;
        const bool bad_number = answer_next_step();
        const bool place_answered = dotazy.misto_odpovedi.front().has_value();
        const int shown_before = dotazy.misto_ukazano;
        const std::size_t reports_before = dotazy.upozorneni.size() + dotazy.chyby.size();
        dotazy.obsluz([&] {
            switch (tool) {
            case 0: mapa->zrus_vyber(); break;
            case 1: mapa->vyber_objekt(x, y); break;
            case 2: mapa->vymaz_objekt(); break;
            case 3: break; // the label tool leaves the map alone
            case 4: mapa->vloz_misto(x, y); break;
            }
        });
        const bool asked = dotazy.misto_ukazano > shown_before;
        const bool bad_answer = asked && bad_number, place_confirmed = asked && place_answered && !bad_number;
        const bool reported = dotazy.upozorneni.size() + dotazy.chyby.size() > reports_before;
        ASSERT_EQ(reported, bad_answer || (tool == 2 && !selected)) << "step " << step;
        if (tool == 4 && place_confirmed)
            expected_places += 1;
        if (tool == 2 && selected)
            expected_places -= 1;

        const auto all = mista();
        ASSERT_EQ(all.size(), expected_places) << "step " << step;
        ASSERT_NO_FATAL_FAILURE(expect_only_the_selection_occupied(*mapa, step));
        ASSERT_NO_FATAL_FAILURE(expect_uncovered_places_drawn(*mapa, bitmap, all, step));
    }
    mapa->zrus_vyber();
}

} // namespace
