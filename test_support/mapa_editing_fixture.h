#pragma once

#include "graphics/bitmap.h"
#include "model/mapa.h"
#include "test_support/skriptovane_dotazy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A 3 x 3 map of hexes 40 high (44 wide) drawn on a real bitmap, its questions answered by a
// script. Cells in list order run down the columns: cell 0 at (33, 40), cell 3 at (66, 60),
// cell 4 at (66, 100).
class MapaEditing : public ::testing::Test {
protected:
    void SetUp() override { nova_mapa(); }

    void nova_mapa()
    {
        bitmap.SetWidth(132);
        bitmap.SetHeight(180);
        mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), 3, 3, &vzor);
        mapa->kresli(mapa->platno);
        dotazy.zapomen();
        dotazy.mapa = mapa.get();
    }

    misto_t* pridej(int x, int y, int vyska, int sirka, TColor barva = clBlue)
    {
        auto* m = new misto_t(TPoint(x, y), vyska, sirka, mesto, barva, barva, "", 0, bez_popisku);
        mapa->mista.pridej(m);
        m->kresli(mapa->platno);
        return m;
    }

    std::vector<misto_t*> mista() const
    {
        std::vector<misto_t*> out;
        for (auto* n = mapa->mista.prvni; n; n = n->dalsi)
            out.push_back(n->objekt);
        return out;
    }

    seznam_prvek_t<hex_t>* uzel(int index) const
    {
        auto* n = mapa->hexy.prvni;
        while (index-- > 0)
            n = n->dalsi;
        return n;
    }

    hex_t* hex(int index) const { return uzel(index)->objekt; }

    // Black pixels along the top and left edges of a town's box, near the top-left corner,
    // where the town figure itself never reaches: only the dotted frame draws there.
    int frame_pixels(const misto_t& m)
    {
        TCanvas* c = mapa->platno;
        int n = 0;
        for (int x = m.levy_okraj(); x < m.stred.x - m.sirka / 3; ++x)
            n += c->GetPixel(x, m.horni_okraj()) == clBlack;
        for (int y = m.horni_okraj() + 1; y < m.stred.y; ++y)
            n += c->GetPixel(m.levy_okraj(), y) == clBlack;
        return n;
    }

    TBitmap bitmap;
    hex_t vzor{0, 0, 40};
    std::unique_ptr<mapa_t> mapa;
    skriptovane_dotazy_t dotazy;
};
