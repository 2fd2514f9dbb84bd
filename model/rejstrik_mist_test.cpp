#include "model/rejstrik_mist.h"

#include "graphics/bitmap.h"
#include "model/mapa.h"
#include "test_support/first_difference.h"
#include "test_support/skriptovane_dotazy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The redraw of a part finds the places under it through the map's index of places. Wherever
// the index loses or keeps a place wrongly, the part is drawn without it (or from freed memory),
// so every picture here is compared with a second bitmap that only ever gets full redraws.

namespace {

struct Shape {
    int height, width;
    typ_obrazku_t typ;
    std::uint8_t poloha; // of the label
    const char* popisek;
};

class RejstrikMist : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Big enough for about ten buckets of the index each way.
        mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), 30, 36, &vzor);
        for (TBitmap* b : {&bitmap, &reference}) {
            b->SetWidth(mapa->sirka_v_pixelech());
            b->SetHeight(mapa->vyska_v_pixelech());
        }
        // A lattice of small places everywhere, so that any part redrawn has places to draw.
        int i = 0;
        for (auto* n = mapa->hexy.prvni; n; n = n->dalsi, ++i)
            if (i % 4 == 0)
                mapa->mista.pridej(new misto_t(n->objekt->stred, 14, 14, i % 8 ? mesto : vez, clNavy, clNavy,
                                               i % 12 == 0 ? "Ves" : "", 2, i % 12 == 0 ? vpravo : bez_popisku));
        mapa->kresli(bitmap.GetCanvas());
        mapa->kresli(reference.GetCanvas());
        dotazy.mapa = mapa.get();
    }

    void TearDown() override { mapa->zrus_vyber(); }

    // The place dialog's answer to the next question: a place of that shape.
    void answer(const Shape& shape)
    {
        skriptovane_dotazy_t::misto_odpoved_t odpoved;
        odpoved.vyska = std::to_string(shape.height);
        odpoved.sirka = std::to_string(shape.width);
        odpoved.obrazek = shape.typ;
        odpoved.barva = clRed;
        odpoved.s_popiskem = shape.poloha != bez_popisku;
        odpoved.popisek = shape.popisek;
        odpoved.mezera = "3";
        odpoved.strana = shape.poloha == bez_popisku ? 0 : shape.poloha - 1;
        dotazy.misto_odpovedi = {odpoved};
    }

    int w() const { return bitmap.GetWidth(); }
    int h() const { return bitmap.GetHeight(); }

    void select(const misto_t* m)
    {
        mapa->zrus_vyber();
        while (mapa->vybrane_misto.posun() != m)
            ASSERT_TRUE(mapa->vybrane_misto.objekt()) << "the place is in the list";
    }

    misto_t* last() const { return mapa->mista.posledni->objekt; }

    // Replaces m by a place of the given shape at the press, through the dialog.
    misto_t* replace(misto_t* m, TPoint press, const Shape& shape)
    {
        select(m);
        EXPECT_EQ(m->obsahuje(press.x, press.y), 1) << "the press is on the place";
        answer(shape);
        mapa->vyber_objekt(press.x, press.y);
        mapa->kresli(reference.GetCanvas());
        // The same press then selects whatever place lies under it and frames it.
        if (misto_t* s = mapa->vybrane_misto.objekt())
            s->kresli_vybrany(reference.GetCanvas());
        mapa->zrus_vyber();
        return last();
    }

    void remove(const misto_t* m)
    {
        select(m);
        mapa->vymaz_objekt();
        mapa->kresli(reference.GetCanvas());
    }

    // A small place put in and taken out again: taking it out redraws just its box, with
    // whatever places lie there.
    void probe(TPoint at)
    {
        mapa->zrus_vyber();
        answer({12, 12, vez, bez_popisku, ""});
        mapa->vloz_misto(at.x, at.y);
        last()->kresli(reference.GetCanvas());
        remove(last());
    }

    const hex_t vzor{0, 0, 40};
    TBitmap bitmap, reference;
    std::unique_ptr<mapa_t> mapa;
    skriptovane_dotazy_t dotazy;
};

struct Move {
    const char* name;
    TPoint centre;
    Shape before;
    TPoint press; // on the place, and the centre of its replacement
    Shape after;
};

TEST_F(RejstrikMist, PlacesMovedResizedAndRemovedAreRedrawnWhereverTheyNowLie)
{
    const int W = w(), H = h();
    const Move moves[] = {
        {"moved into the next bucket",
         {230, 230},
         {60, 60, mesto, bez_popisku, ""},
         {250, 250},
         {60, 60, mesto, bez_popisku, ""}},
        {"grown over many buckets",
         {300, 300},
         {20, 20, mesto, bez_popisku, ""},
         {302, 302},
         {500, 700, mesto, bez_popisku, ""}},
        {"reaching past the left and top edges",
         {6, 6},
         {90, 90, mesto, vlevo, "Za okrajem"},
         {12, 12},
         {120, 100, mesto, nad, "Nahore"}},
        {"small, across the top left corner",
         {2, 2},
         {10, 10, vez, bez_popisku, ""},
         {3, 3},
         {12, 12, mesto, bez_popisku, ""}},
        {"small, across the bottom right corner",
         {W - 2, H - 2},
         {10, 10, vez, bez_popisku, ""},
         {W - 3, H - 3},
         {12, 12, mesto, bez_popisku, ""}},
        {"reaching past the right and bottom edges",
         {W - 6, H - 6},
         {90, 90, mesto, vpravo, "Za okrajem"},
         {W - 10, H - 10},
         {80, 300, mesto, pod, "Dole"}},
        {"larger than the picture",
         {W / 2, H / 2},
         {3 * H, 3 * W, mesto, bez_popisku, ""},
         {W / 2 + 40, H / 2 + 40},
         {4 * H, 2 * W, mesto, vpravo, "Obr"}},
        {"with a long label across buckets",
         {300, 500},
         {20, 20, mesto, vpravo, "Hrad Karlstejn nad Berounkou"},
         {303, 503},
         {20, 20, mesto, vlevo, "Hrad Karlstejn nad Berounkou"}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        auto check = [&](const char* step) {
            const std::string d = firstDifference(bitmap.Image(), reference.Image());
            EXPECT_EQ(d, "") << step;
            return d.empty();
        };
        answer(m.before);
        mapa->vloz_misto(m.centre.x, m.centre.y);
        misto_t* placed = last();
        placed->kresli(reference.GetCanvas());
        // Every probe point of the case lies in the old box, the new one, or at the new one's edges.
        const TRect r = Intersection(TRect(m.press.x - m.after.width / 2, m.press.y - m.after.height / 2,
                                           m.press.x + m.after.width / 2, m.press.y + m.after.height / 2),
                                     TRect(1, 1, W - 1, H - 1));
        const TPoint probes[] = {m.centre,
                                 m.press,
                                 {r.Left, r.Top},
                                 {r.Right - 1, r.Top},
                                 {r.Left, r.Bottom - 1},
                                 {r.Right - 1, r.Bottom - 1}};
        probe(m.centre);
        if (!check("after putting the place in"))
            continue;
        misto_t* moved = replace(placed, m.press, m.after);
        if (!check("after replacing it"))
            continue;
        for (const TPoint& p : probes)
            probe(p);
        if (!check("after probing the replacement"))
            continue;
        // A place appended behind the map's back, over the replacement, is found as well.
        mapa->mista.pridej(new misto_t(m.press, 30, 30, vez, clGreen, clGreen, "", 0, bez_popisku));
        misto_t* appended = last();
        appended->kresli(bitmap.GetCanvas());
        appended->kresli(reference.GetCanvas());
        remove(moved);
        if (!check("after removing the replacement under an appended place"))
            continue;
        for (const TPoint& p : probes)
            probe(p);
        if (!check("after probing around the appended place"))
            continue;
        remove(appended);
        for (const TPoint& p : probes)
            probe(p);
        check("after removing the appended place");
    }
}

} // namespace
