#include "model/davka_hexu.h"

#include "threads/parallel_for.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Asks for a cell, or for its pen and brush, ahead of reading them.
void zadej_hex(const hex_t* hex)
{
    __builtin_prefetch(hex);
    __builtin_prefetch(reinterpret_cast<const char*>(hex) + sizeof(hex_t) - 1);
}

void zadej_barvy(const hex_t* hex)
{
    __builtin_prefetch(hex->pero);
    __builtin_prefetch(hex->stetec);
}

} // namespace

void davka_hexu_t::precti(const std::vector<seznam_prvek_t<hex_t>*>& rejstrik, std::size_t krok, std::size_t od,
                          std::size_t pocet)
{
    pocet_ = std::min(pocet, kNejvic);
    const int kusy = int((pocet_ + kKus - 1) / kKus);
    TParallelFor::Run(kusy, TParallelFor::Lanes(), [&](int kus, int) {
        const std::size_t k = std::size_t(kus) * kKus;
        precti_kus(rejstrik[(od + k) / krok], k, std::min(kKus, pocet_ - k));
    });
}

// A stretch's first cell always begins a column: the canvas joins it to the one above. The
// cells, their pens and their brushes lie in memory apart from the list's nodes, and reading
// them one after another waits for each: so the list is walked kNapred cells ahead, asking for
// each cell then, and for its pen and brush kNapred / 2 cells later.
void davka_hexu_t::precti_kus(seznam_prvek_t<hex_t>* uzel, std::size_t od, std::size_t pocet)
{
    constexpr std::size_t kNapred = 32, kPulka = kNapred / 2;
    const std::size_t konec = od + pocet;
    std::size_t napred = od;
    auto dalsi_uzel = [&] {
        hexy_[napred++] = uzel->objekt;
        zadej_hex(uzel->objekt);
        uzel = uzel->dalsi;
    };
    while (napred < std::min(konec, od + kNapred))
        dalsi_uzel();
    for (std::size_t k = od; k < std::min(konec, od + kPulka); ++k)
        zadej_barvy(hexy_[k]);
    const hex_t* nad = nullptr;
    std::size_t zacatek = od;
    std::int32_t krok = 0;
    for (std::size_t k = od; k < konec; ++k) {
        if (napred < konec)
            dalsi_uzel();
        if (k + kPulka < konec)
            zadej_barvy(hexy_[k + kPulka]);
        hex_t* hex = hexy_[k];
        pera_[k] = hex->pero->Color;
        stetce_[k] = hex->stetec->Color;
        if (nad && sloupec_t::pokracuje(*nad, krok, *hex)) {
            nad = hex;
            continue;
        }
        if (nad)
            sloupce_[zacatek] = {std::uint32_t(k - zacatek), krok};
        if (typeid(*hex) == typeid(hex_t)) {
            zacatek = k;
            nad = hex;
            krok = 0;
        } else {
            sloupce_[k] = {0, 0};
            nad = nullptr;
        }
    }
    if (nad)
        sloupce_[zacatek] = {std::uint32_t(konec - zacatek), krok};
}

// A column's first cell was read long before it is drawn, perhaps on another thread: it is
// asked for two columns ahead, its pen and brush a column ahead.
void davka_hexu_t::kresli(sloupec_t& sloupec)
{
    auto za = [this](std::size_t k) { return k < pocet_ ? k + std::max<std::size_t>(sloupce_[k].pocet, 1) : k; };
    std::size_t dalsi = za(0), po_dalsim = za(dalsi);
    for (std::size_t k = 0; k < pocet_; k = dalsi, dalsi = po_dalsim, po_dalsim = za(po_dalsim)) {
        if (po_dalsim < pocet_)
            zadej_hex(hexy_[po_dalsim]);
        if (dalsi < pocet_)
            zadej_barvy(hexy_[dalsi]);
        const sloupec_hexu_t s = sloupce_[k];
        if (s.pocet == 0)
            sloupec.kresli_jiny(*hexy_[k]);
        else
            sloupec.kresli_sloupec(*hexy_[k], int(s.pocet), s.krok, pera_ + k, stetce_ + k);
    }
}
