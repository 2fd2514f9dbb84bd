/*
 * Gathers plain cells into one column for a single PolygonColumn call and draws what is gathered
 * before anything that cannot join it, so the canvas gets the cells in list order. Colours are
 * copied as cells arrive, but prvni_ and posledni_ point at the cells, which must live until
 * dokresli().
 */
#include "model/sloupec.h"

#include <typeinfo>

void sloupec_t::kresli(hex_t& hex)
{
    if (pocet_ > 0 && pocet_ < kNejvic && pokracuje(*posledni_, krok_, hex)) {
        posledni_ = &hex;
        pera_[pocet_] = hex.pero->Color;
        stetce_[pocet_++] = hex.stetec->Color;
        return;
    }
    if (typeid(hex) != typeid(hex_t)) {
        kresli_jiny(hex);
        return;
    }
    dokresli();
    prvni_ = &hex;
    posledni_ = &hex;
    pera_[0] = hex.pero->Color;
    stetce_[0] = hex.stetec->Color;
    pocet_ = 1;
    // 0 leaves the step open; the next cell that joins sets it through pokracuje().
    krok_ = 0;
}

void sloupec_t::kresli_sloupec(hex_t& prvni, int pocet, std::int32_t krok, const TColor* pera, const TColor* stetce)
{
    dokresli();
    nakresli(prvni, pocet, krok, pera, stetce);
}

void sloupec_t::kresli_jiny(hex_t& hex)
{
    dokresli();
    // Cells of other kinds draw themselves, in their place in the list.
    hex.kresli(platno_);
}

void sloupec_t::dokresli()
{
    if (pocet_ == 0)
        return;
    nakresli(*prvni_, pocet_, krok_, pera_, stetce_);
    pocet_ = 0;
}

void sloupec_t::nakresli(hex_t& hex, int pocet, std::int32_t krok, const TColor* pera, const TColor* stetce)
{
    TCanvas* c = platno_;
    if (pocet > 1) {
        c->Pen->Assign(*hex.pero);
        c->Brush->Assign(*hex.stetec);
        c->PolygonColumn(hex.vrcholy, 5, pocet, krok, pera, stetce);
    } else {
        hex.kresli(c);
    }
}
