#pragma once

#include "base/rect.h"
#include "model/hex.h"
#include "objects/misto.h"

#include <vector>

class mapa_t;

// One redraw of the parts of a map's picture that no longer match its data. What it needs is
// gathered when it is made, before the caller changes the map's lists: for each part the cells
// and places that meet it, and room for the pixels around it that their drawing covers and that
// are put back afterwards. Drawing may still allocate (a new stamp, a text's layout); should it
// fail, every part's surroundings stay marked as not matching and their owner is told of them,
// so the next redraw mends them.
class prekresleni_t {
public:
    // bez is a place about to be taken out of the map, navic one about to be appended to it.
    explicit prekresleni_t(mapa_t& mapa, const misto_t* bez = nullptr, misto_t* navic = nullptr);
    prekresleni_t(const prekresleni_t&) = delete;
    prekresleni_t& operator=(const prekresleni_t&) = delete;

    // Leaves the marked parts as a full redraw would leave them and tells the picture's owner
    // of those parts only.
    void proved();

private:
    struct cast_t {
        TRect oblast; // the part brought up to date, within the picture
        TRect okoli; // everything the drawing below changes, within the picture
        std::vector<hex_t*> hexy;
        std::vector<misto_t*> mista;
    };

    // The steps of gathering: each marked part with the cells that meet it; the places that meet
    // each part, without bez and with navic; then room to keep the parts' surroundings, or the
    // whole map to be drawn when they would be too large.
    void sber_casti(const TRect& obraz);
    void zarad_mista(TCanvas* c, const TRect& obraz, const misto_t* bez, misto_t* navic);
    void priprav_zalohu(const TRect& obraz);
    void proved(const cast_t& cast);

    mapa_t& mapa_;
    std::vector<cast_t> casti_;
    // Set when the surroundings would be too large to keep: the whole map is drawn instead.
    bool cela_ = false;
};
