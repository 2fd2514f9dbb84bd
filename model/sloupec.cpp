#include "model/sloupec.h"

#include <typeinfo>

void sloupec_t::kresli(hex_t& hex)
{
    if (pridej(hex))
        return;
    dokresli();
    if (typeid(hex) == typeid(hex_t)) {
        zacni(hex);
    } else {
        // Cells of other kinds draw themselves, in their place in the list.
        hex.kresli(platno_);
        vzor_ = nullptr;
    }
}

bool sloupec_t::pridej(const hex_t& hex)
{
    if (pocet_ == 0 || pocet_ == kNejvic || typeid(hex) != typeid(hex_t) || hex.vrcholy[0].x != prvni_->vrcholy[0].x
        || !hex.stejny_tvar_i_styl(*prvni_))
        return false;
    const std::int64_t krok = std::int64_t(hex.vrcholy[0].y) - posledni_->vrcholy[0].y;
    if (pocet_ == 1 ? krok <= 0 || krok > kNejdelsiKrok : krok != krok_)
        return false;
    krok_ = std::int32_t(krok);
    posledni_ = &hex;
    pera_[pocet_] = hex.pero->Color;
    stetce_[pocet_++] = hex.stetec->Color;
    return true;
}

void sloupec_t::zacni(hex_t& hex)
{
    prvni_ = &hex;
    posledni_ = &hex;
    pera_[0] = hex.pero->Color;
    stetce_[0] = hex.stetec->Color;
    pocet_ = 1;
}

void sloupec_t::dokresli()
{
    if (pocet_ == 0)
        return;
    hex_t& hex = *prvni_;
    TCanvas* c = platno_;
    if (pocet_ > 1) {
        c->Pen->Assign(*hex.pero);
        c->Brush->Assign(*hex.stetec);
        c->PolygonColumn(hex.vrcholy, 5, pocet_, krok_, pera_, stetce_);
    } else if (vzor_ && hex.stejny_tvar_i_styl(*vzor_)) {
        if (*hex.pero == *vzor_->pero && *hex.stetec == *vzor_->stetec) {
            c->PolygonAgain(hex.vrcholy, 5);
        } else {
            c->Pen->Assign(*hex.pero);
            c->Brush->Assign(*hex.stetec);
            c->PolygonRecoloured(hex.vrcholy, 5);
        }
    } else {
        hex.kresli(c);
    }
    vzor_ = posledni_;
    pocet_ = 0;
}
