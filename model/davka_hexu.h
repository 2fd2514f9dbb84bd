#pragma once

#include "base/color.h"
#include "model/hex.h"
#include "model/seznam_prvek.h"
#include "model/sloupec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A stretch of a big map's cells read on several threads: each cell, its colours and the
// columns the cells form. The cells of a map outweigh its picture, so reading them is what a
// full redraw waits for; drawing then takes whole columns at once.
class davka_hexu_t {
public:
    // The most cells of one stretch, and the cells each thread takes at a time: a whole number
    // of steps of the index of nodes.
    static constexpr std::size_t kNejvic = std::size_t(1) << 16;
    static constexpr std::size_t kKus = std::size_t(1) << 12;

    // Reads pocet cells (at most kNejvic) from cell od on, of a list whose every krok-th node
    // is in rejstrik; kKus is a multiple of krok.
    void precti(const std::vector<seznam_prvek_t<hex_t>*>& rejstrik, std::size_t krok, std::size_t od,
                std::size_t pocet);
    // Hands the cells read to sloupec in list order, as columns where they form them.
    void kresli(sloupec_t& sloupec);

private:
    // Of a column's first cell: how many cells the column has, 0 for a cell of another kind,
    // and how many rows apart they are.
    struct sloupec_hexu_t {
        std::uint32_t pocet;
        std::int32_t krok;
    };

    void precti_kus(seznam_prvek_t<hex_t>* uzel, std::size_t od, std::size_t pocet);

    std::size_t pocet_ = 0;
    hex_t* hexy_[kNejvic];
    TColor pera_[kNejvic];
    TColor stetce_[kNejvic];
    // Set for the first cell of each column and for each cell of another kind only.
    sloupec_hexu_t sloupce_[kNejvic];
};
