#pragma once

#include "base/color.h"
#include "graphics/canvas.h"
#include "model/hex.h"

#include <cstdint>

// Draws cells in list order onto a canvas as each would draw itself, gathering plain cells
// straight below each other, alike but for their colours, to be drawn at once down their
// column.
class sloupec_t {
public:
    explicit sloupec_t(TCanvas* platno) : platno_(platno) {}
    sloupec_t(const sloupec_t&) = delete;
    sloupec_t& operator=(const sloupec_t&) = delete;

    // Whether hex goes on down the column of pocet cells from prvni, the last of them at row
    // posledni_y and krok rows apart (from two cells on); krok is then hex's step.
    static bool pokracuje(const hex_t& prvni, int pocet, std::int64_t posledni_y, std::int32_t& krok, const hex_t& hex);

    // hex after the cells given before it.
    void kresli(hex_t& hex);
    // A column gathered elsewhere after the cells given before it: pocet cells from prvni, krok
    // rows apart, in these colours.
    void kresli_sloupec(hex_t& prvni, int pocet, std::int32_t krok, const TColor* pera, const TColor* stetce);
    // A cell of another kind, which draws itself, after the cells given before it.
    void kresli_jiny(hex_t& hex);
    // Draws what is still gathered; the canvas is then left as the last cell leaves it.
    void dokresli();

private:
    void nakresli(hex_t& prvni, int pocet, std::int32_t krok, const TColor* pera, const TColor* stetce);

    static constexpr int kNejvic = 1024;

    TCanvas* platno_;
    // The column gathered: pocet_ cells from prvni_ to posledni_, krok_ rows apart, in these colours.
    hex_t* prvni_ = nullptr;
    const hex_t* posledni_ = nullptr;
    int pocet_ = 0;
    std::int32_t krok_ = 0;
    TColor pera_[kNejvic];
    TColor stetce_[kNejvic];
};
