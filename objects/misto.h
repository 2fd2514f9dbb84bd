#pragma once

#include "base/color.h"
#include "base/hash_slots.h"
#include "base/rect.h"
#include "base/text.h"
#include "memory/pooled.h"
#include "objects/obrys.h"
#include "paint/brush.h"
#include "paint/pen.h"

#include <cstddef>
#include <cstdint>

enum poloha_popisku_t : std::uint8_t { bez_popisku, vlevo, vpravo, nad, pod };
enum typ_obrazku_t : std::uint8_t { mesto, vez };

// A place on the map: a town or tower figure filling its box, in one colour, with an optional
// one-line label on one side of the box. Immutable once built; an edit makes a new place.
class misto_t : public obrys_t, public TPooled<misto_t> {
public:
    TPoint* body;
    std::int32_t pocet_bodu;
    TPen* pero;
    TBrush* stetec;
    String popisek;
    std::int32_t mezera;
    std::uint8_t poloha_popisku;

    misto_t(TPoint stred, int vyska, int sirka, std::uint8_t typ_obrazku, TColor barva_pera, TColor barva_vyplne,
            String popisek, int mezera, std::uint8_t poloha_popisku);
    misto_t(const misto_t& jiny);
    misto_t& operator=(const misto_t&) = delete;
    ~misto_t() override;

    void kresli(TCanvas* platno) override;
    bool je_misto() const override { return true; }
    virtual misto_t* kopie() const;

    // The part of a picture that kresli and kresli_vybrany may change on platno, wherever the
    // label's glyphs reach, with a pixel to spare.
    TRect rozsah(TCanvas* platno) const;

    // Whether kresli draws a label at all.
    bool ma_popisek() const { return poloha_popisku >= vlevo && poloha_popisku <= pod && !popisek.empty(); }

private:
    // Where the canvas kept the figure's stamp and the label's measures, for the next redraw.
    THashSlots::Hint tvar_;
    THashSlots::Hint text_;

    // The top-left corner of the label's text.
    TPoint roh_popisku(int sirka_popisku, int vyska_popisku) const;
    void postav_mesto();
    void postav_vez();
};
