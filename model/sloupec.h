#pragma once

#include "graphics/canvas.h"
#include "graphics/color.h"
#include "model/hex.h"

#include <cstdint>

// Draws cells in list order onto a canvas as each would draw itself, gathering plain cells
// straight below each other, alike but for their colours, to be drawn at once down their
// column. A cell that differs from the one drawn before only in colour reuses its shape.
class sloupec_t {
public:
    explicit sloupec_t(TCanvas* platno) : platno_(platno) {}
    sloupec_t(const sloupec_t&) = delete;
    sloupec_t& operator=(const sloupec_t&) = delete;

    // hex after the cells given before it.
    void kresli(hex_t& hex);
    // Draws what is still gathered; the canvas is then left as the last cell leaves it.
    void dokresli();

private:
    bool pridej(const hex_t& hex);
    void zacni(hex_t& hex);

    static constexpr int kNejvic = 1024;
    static constexpr std::int64_t kNejdelsiKrok = 1 << 16;

    TCanvas* platno_;
    // The last plain cell drawn, which the next may match, or null.
    const hex_t* vzor_ = nullptr;
    // The column gathered: pocet_ cells from prvni_ to posledni_, krok_ rows apart, in these colours.
    hex_t* prvni_ = nullptr;
    const hex_t* posledni_ = nullptr;
    int pocet_ = 0;
    std::int32_t krok_ = 0;
    TColor pera_[kNejvic];
    TColor stetce_[kNejvic];
};
