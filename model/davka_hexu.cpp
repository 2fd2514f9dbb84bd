#include "model/davka_hexu.h"

#include "threads/parallel_for.h"

#include <algorithm>
#include <typeinfo>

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

// A stretch's first cell always begins a column: the canvas joins it to the one above.
void davka_hexu_t::precti_kus(seznam_prvek_t<hex_t>* uzel, std::size_t od, std::size_t pocet)
{
    const hex_t* prvni = nullptr;
    int v_sloupci = 0;
    std::int32_t krok = 0;
    for (std::size_t k = od; k < od + pocet; ++k, uzel = uzel->dalsi) {
        hex_t* hex = uzel->objekt;
        hexy_[k] = hex;
        pera_[k] = hex->pero->Color;
        stetce_[k] = hex->stetec->Color;
        if (prvni && sloupec_t::pokracuje(*prvni, v_sloupci, hexy_[k - 1]->vrcholy[0].y, krok, *hex)) {
            druhy_[k] = kPokracuje;
            ++v_sloupci;
        } else if (typeid(*hex) == typeid(hex_t)) {
            druhy_[k] = kZacina;
            prvni = hex;
            v_sloupci = 1;
        } else {
            druhy_[k] = kJiny;
            prvni = nullptr;
        }
    }
}

void davka_hexu_t::kresli(sloupec_t& sloupec)
{
    for (std::size_t k = 0; k < pocet_;) {
        if (druhy_[k] == kJiny) {
            sloupec.kresli_jiny(*hexy_[k++]);
            continue;
        }
        std::size_t konec = k + 1;
        while (konec < pocet_ && druhy_[konec] == kPokracuje)
            ++konec;
        const int pocet = int(konec - k);
        const std::int32_t krok = pocet > 1 ? hexy_[k + 1]->vrcholy[0].y - hexy_[k]->vrcholy[0].y : 0;
        sloupec.kresli_sloupec(*hexy_[k], pocet, krok, pera_ + k, stetce_ + k);
        k = konec;
    }
}
