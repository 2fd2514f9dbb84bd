#pragma once

#include "base/rect.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/rejstrik_mist.h"
#include "model/seznam.h"
#include "model/seznam_iter.h"
#include "objects/misto.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class davka_hexu_t;
class sloupec_t;

// One map: a grid of cells built once from a prototype, the places set on it, and the canvas
// it draws on. The selected place is the node on which vybrane_misto stands.
class mapa_t {
public:
    TCanvas* platno;
    std::int32_t pocet_radku;
    std::int32_t pocet_sloupcu;
    seznam_t<hex_t> hexy;
    seznam_t<misto_t> mista;
    seznam_iter_t<hex_t> hex_kurzor;
    seznam_iter_t<misto_t> vybrane_misto;

    mapa_t(TCanvas* platno, int pocet_radku, int pocet_sloupcu, const hex_t* vzor);
    mapa_t(const mapa_t&) = delete;
    mapa_t& operator=(const mapa_t&) = delete;
    ~mapa_t();

    // Cells in list order, then places in list order; nothing is cleared first.
    void kresli(TCanvas* c);
    // Picture size in pixels; 0 for a map without cells.
    int vyska_v_pixelech() const;
    int sirka_v_pixelech() const;
    // The same sizes for a map of that many rows or columns of cells like vzor, known before
    // the map is built.
    static int vyska_v_pixelech(int pocet_radku, const hex_t& vzor);
    static int sirka_v_pixelech(int pocet_sloupcu, const hex_t& vzor);

    void vyber_objekt(int x, int y);
    void vloz_misto(int x, int y);
    void vymaz_objekt();
    void zrus_vyber();

private:
    friend class prekresleni_t;

    // Centre of the cell in column i and row j, both counted from 1, as the grid lays it out.
    static TPoint stred_hexu(int i, int j, int H, int W);
    // Appends to hexy, in list order, every cell whose rozsah meets oblast.
    void hexy_v(const TRect& oblast, std::vector<hex_t*>& hexy) const;
    // Appends to uzly, in list order, the node of every cell whose centre lies within x0..x1 and
    // y0..y1, ends included, found from the grid alone; false, appending nothing, when hexy is no
    // longer the list the map built.
    bool uzly_se_stredem_v(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
                           std::vector<seznam_prvek_t<hex_t>*>& uzly) const;
    // The first place in list order that holds (x, y), or null, found through the index of places;
    // false when the index cannot tell and the places must be walked.
    bool misto_pod(int x, int y, seznam_prvek_t<misto_t>*& uzel);
    // The three steps of a press with the arrow: the selected place, pressed again, is edited
    // through the place dialog (otherwise only deselected); a place under the press is
    // selected, true when there is one; else the hex under it is offered for recolouring.
    void uprav_vybrane(misto_t* vybrane, int x, int y);
    bool vyber_misto(int x, int y);
    void nabidni_hex(int x, int y);
    // Draws the place just selected as selected.
    void vyznac(misto_t& misto);
    // Offers the hex colour dialog for hex when the press at (x, y) hits it, and recolours it on
    // OK; true when it did.
    bool nabidni_barvu(hex_t& hex, int x, int y);
    // Appends a place, and removes the selected one, keeping the index of places in step.
    misto_t* pridej(std::unique_ptr<misto_t> misto);
    void odeber_vybrane();
    // Marks a part of the picture on platno that no longer matches the data.
    void zneplatni(const TRect& oblast);
    // Brings every marked part up to date, as a full redraw would leave it.
    void prekresli();
    // Hands every cell to sloupec, read a stretch at a time on several threads; false, handing
    // none, when hexy is no longer the list the map built, or small, or there is no room.
    bool kresli_po_davkach(sloupec_t& sloupec);

    // Rectangles of platno's picture, unclipped, that a redraw must bring up to date.
    std::vector<TRect> neplatne_;
    // Every kKrokRejstriku-th node of hexy, so that a cell is reached from its place in the grid.
    static constexpr int kKrokRejstriku = 16;
    std::vector<seznam_prvek_t<hex_t>*> rejstrik_;
    // The count of changes of hexy once the grid was built, by which the index knows it still holds.
    std::uint64_t zmeny_mrizky_ = 0;
    // The stretch of cells a full redraw reads at a time; made at the first, and kept.
    std::unique_ptr<davka_hexu_t> davka_;
    // Holds the pixels around a part while a redraw draws it; kept between edits and only grown.
    std::unique_ptr<TBitmap> zaloha_;
    // Where the places lie, so that a redraw finds those under a part without walking them all.
    rejstrik_mist_t rejstrik_mist_;
};
