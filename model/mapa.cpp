#include "model/mapa.h"

#include "platform/application.h"

mapa_t::mapa_t(TCanvas* c, int radky, int sloupce, const hex_t* vzor)
    : platno(c), pocet_radku(radky), pocet_sloupcu(sloupce), hex_kurzor(&hexy), vybrane_misto(&mista)
{
    const int H = vzor->vyska, W = vzor->sirka;
    for (int i = 1; i <= pocet_sloupcu; ++i) {
        const int x = static_cast<int>(std::int64_t(i) * W * 0.75);
        for (int j = 1; j <= pocet_radku; ++j) {
            const int y = j * H + (i % 2 == 0 ? H / 2 : 0);
            hexy.pridej(new hex_t(x, y, *vzor));
        }
    }
}

// Members are destroyed in reverse order: the places (mista) go before the cells (hexy).
mapa_t::~mapa_t() = default;

void mapa_t::kresli(TCanvas* c)
{
    seznam_iter_t<hex_t> h(&hexy);
    while (hex_t* hex = h.posun())
        hex->kresli(c);
    seznam_iter_t<misto_t> m(&mista);
    while (misto_t* misto = m.posun())
        misto->kresli(c);
}

int mapa_t::vyska_v_pixelech() const
{
    const hex_t* prvni = hexy.prvni_objekt();
    return prvni ? static_cast<int>((pocet_radku + 1.5) * prvni->vyska) : 0;
}

int mapa_t::sirka_v_pixelech() const
{
    const hex_t* prvni = hexy.prvni_objekt();
    return prvni ? static_cast<int>((std::int64_t(pocet_sloupcu) + 1) * prvni->sirka * 0.75) : 0;
}

void mapa_t::zrus_vyber() { vybrane_misto.vynuluj(); }

void mapa_t::vymaz_objekt()
{
    if (!vybrane_misto.objekt()) {
        Application->MessageBox("Neni vybran objekt k smazani", "Upozorneni", MB_OK);
        return;
    }
    delete vybrane_misto.odeber();
    vybrane_misto.vynuluj();
    kresli(platno);
}

// Filled in with the place and hex colour dialogs.
void mapa_t::vyber_objekt(int, int) {}
void mapa_t::vloz_misto(int, int) {}
