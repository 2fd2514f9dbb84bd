#include "graphics/bitmap.h"
#include "model/mapa.h"
#include "test_support/first_difference.h"
#include "test_support/skriptovane_dotazy.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

// An edit redraws only what it changed, yet the picture must come out as if the map had been
// redrawn whole wherever it used to be: every picture here is compared, pixel for pixel, with a
// second bitmap that goes through those full redraws.

namespace {

struct SamenessCase {
    int rows, cols, height;
    unsigned seed;
};

enum Operation { clear_selection, press, press_on_place, press_on_selection, remove, insert, operation_count };
const char* const operation_names[]
    = {"clear the selection", "press", "press on a place", "press on the selection", "delete", "insert"};

class MapaPartialRedraw : public ::testing::Test {};

// Thousands of recolours, inserts, selections, replacements, deletions, cancelled dialogs and
// failed conversions on small maps with overlapping places, labels on every side and places that
// reach past the picture's edges.
TEST_F(MapaPartialRedraw, EveryEditLeavesThePictureAFullRedrawWouldLeave)
{
    const SamenessCase cases[] = {
        {3, 4, 20, 11}, {2, 2, 31, 12}, {5, 3, 7, 13}, {4, 6, 12, 14}, {1, 1, 40, 15}, {6, 2, 16, 16},
    };
    const TColor palette[] = {clRed, clBlue, clGreen, clNavy, clPurple, clTeal, clMaroon, clWhite, clGray};
    const char* labels[] = {"Mesto", "Hrad Karlstejn", "j", "Wy", "gjpq_", "|"};
    const char* bad_numbers[] = {"", "abc", "1.5", "-", "99999999999"};

    for (const SamenessCase& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.rows) + " x " + std::to_string(c.cols) + " h" + std::to_string(c.height)
                     + ", seed " + std::to_string(c.seed));
        std::mt19937 rng(c.seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

        TBitmap bitmap, reference;
        const hex_t vzor(0, 0, c.height);
        mapa_t mapa(bitmap.GetCanvas(), c.rows, c.cols, &vzor);
        for (TBitmap* b : {&bitmap, &reference}) {
            b->SetWidth(mapa.sirka_v_pixelech());
            b->SetHeight(mapa.vyska_v_pixelech());
        }
        mapa.kresli(bitmap.GetCanvas());
        mapa.kresli(reference.GetCanvas());
        const int w = bitmap.GetWidth(), h = bitmap.GetHeight();

        skriptovane_dotazy_t dotazy;
        dotazy.mapa = &mapa;
        // One answer for a place dialog and enough for every hex a press can hit, given before
        // each step whether it asks or not; a recolour may give the colour the hex had.
        auto answer_next_step = [&] {
            dotazy.zapomen();
            for (int k = 0; k < 3; ++k) {
                const TColor barva = palette[pick(0, 8)];
                dotazy.hex_odpovedi.push_back(pick(0, 2) != 0 ? std::optional<TColor>(barva) : std::nullopt);
            }
            const int kind = pick(0, 9);
            if (kind < 2) {
                dotazy.misto_odpovedi.push_back(std::nullopt);
                return;
            }
            // Mostly small places, some beyond the picture's size.
            const int big = pick(0, 19) == 0 ? 400 : 60;
            skriptovane_dotazy_t::misto_odpoved_t odpoved;
            odpoved.vyska = std::to_string(pick(-8, big));
            odpoved.sirka = std::to_string(pick(-8, big));
            odpoved.obrazek = pick(0, 1);
            odpoved.barva = palette[pick(0, 8)];
            odpoved.s_popiskem = pick(0, 2) != 0;
            odpoved.popisek = pick(0, 5) ? labels[pick(0, 5)] : "";
            odpoved.mezera = std::to_string(pick(-15, 30));
            odpoved.strana = pick(0, 3);
            if (kind < 4) {
                String* field[] = {&odpoved.vyska, &odpoved.sirka, &odpoved.mezera};
                *field[pick(0, odpoved.s_popiskem ? 2 : 1)] = bad_numbers[pick(0, 4)];
            }
            dotazy.misto_odpovedi.push_back(odpoved);
        };

        auto places = [&] {
            std::vector<misto_t*> out;
            for (auto* n = mapa.mista.prvni; n; n = n->dalsi)
                out.push_back(n->objekt);
            return out;
        };

        for (int step = 0; step < 1200; ++step) {
            const auto op = static_cast<Operation>(pick(0, operation_count - 1));
            const auto before = places();
            answer_next_step();
            const auto colours = dotazy.hex_odpovedi;
            misto_t* selected_before = mapa.vybrane_misto.objekt();
            int x = pick(-30, w + 30), y = pick(-30, h + 30);
            const misto_t* aim = op == press_on_selection ? selected_before
                : op == press_on_place && !before.empty() ? before[std::size_t(pick(0, int(before.size()) - 1))]
                                                          : nullptr;
            if (aim) {
                x = aim->stred.x + pick(-3, 3);
                y = aim->stred.y + pick(-3, 3);
            }
            const bool pressed = op == press || op == press_on_place || op == press_on_selection;

            dotazy.obsluz([&] {
                switch (op) {
                case clear_selection: mapa.zrus_vyber(); break;
                case press:
                case press_on_place:
                case press_on_selection: mapa.vyber_objekt(x, y); break;
                case remove: mapa.vymaz_objekt(); break;
                case insert: mapa.vloz_misto(x, y); break;
                default: break;
                }
            });

            // The press stops offering at the first colour given.
            const std::size_t offers = dotazy.nabidky.size();
            const bool recoloured = offers > 0 && offers <= colours.size() && colours[offers - 1].has_value();
            // What the same step drew when every change redrew the whole map.
            TCanvas* ref = reference.GetCanvas();
            if (op == insert && places().size() > before.size())
                places().back()->kresli(ref);
            if ((op == remove || pressed) && selected_before)
                mapa.kresli(ref);
            if (pressed && mapa.vybrane_misto.objekt())
                mapa.vybrane_misto.objekt()->kresli_vybrany(ref);
            if (recoloured)
                mapa.kresli(ref);

            const std::string difference = firstDifference(bitmap.Image(), reference.Image());
            ASSERT_EQ(difference, "") << "step " << step << ", " << operation_names[op] << " at " << x << ", " << y
                                      << ", " << places().size() << " places";
        }
        mapa.zrus_vyber();
    }
}

} // namespace
