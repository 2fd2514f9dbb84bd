#pragma once

#include "base/rect.h"
#include "graphics/font.h"
#include "model/seznam.h"
#include "objects/misto.h"

#include <cstdint>
#include <vector>

class TCanvas;

// Where a map's places lie on its picture: a uniform grid of buckets, each listing the places
// whose box (with its label) meets it, with the number that gives their order in the list.
// It mirrors the list lazily: built when first asked, kept up to date by the map's own edits,
// and built again whenever the list, the picture or the font changed behind its back.
class rejstrik_mist_t {
public:
    // Makes the index match mista as drawn on c, building it again if it does not. May throw
    // bad_alloc, leaving the index unbuilt.
    void zajisti(const seznam_t<misto_t>& mista, TCanvas* c);

    // Takes in advance the memory that pridano will need for m, so that it cannot fail.
    void priprav(const misto_t* m, TCanvas* c);
    // m was just appended to mista; the index follows if it was up to date before and if
    // priprav took its memory, and forgets itself otherwise.
    void pridano(misto_t* m, const seznam_t<misto_t>& mista, TCanvas* c) noexcept;
    // The place at m was just removed from mista, which handed back stejne, a copy of it; m is
    // only compared, never read.
    void odebrano(const misto_t* m, const misto_t& stejne, const seznam_t<misto_t>& mista, TCanvas* c) noexcept;

    // Appends to out, in list order and each once, every place whose box may meet oblast.
    // Only valid right after zajisti.
    void mista_v(const TRect& oblast, std::vector<misto_t*>& out) const;
    // The same, as the nodes of mista that hold those places.
    void uzly_v(const TRect& oblast, std::vector<seznam_prvek_t<misto_t>*>& out) const;

private:
    struct zaznam_t {
        misto_t* misto;
        seznam_prvek_t<misto_t>* uzel; // holds misto in the list; only read while misto is listed
        std::uint64_t poradi;
    };
    // The buckets a box covers, in bucket units, half open; empty when it misses the picture.
    struct rozsah_t {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool prazdny() const { return x1 <= x0 || y1 <= y0; }
        std::int64_t pocet() const { return std::int64_t(x1 - x0) * (y1 - y0); }
    };

    rozsah_t kose(const misto_t* m, TCanvas* c) const;
    // The buckets a part of the picture meets.
    rozsah_t kose(const TRect& oblast) const;
    // The index in kose_ of the bucket in column x and row y of the grid.
    std::size_t kos(int x, int y) const;
    bool velky(const rozsah_t& r) const;
    void zapomen() noexcept;
    // Removes m from one bucket; false when it is not there.
    static bool vyjmi(std::vector<zaznam_t>& kos, const misto_t* m) noexcept;
    // The entries whose buckets oblast meets, in list order and each once.
    std::vector<zaznam_t> sber(const TRect& oblast) const;

    bool platny_ = false;
    std::uint64_t zmeny_ = 0; // the list's count of changes the index matches
    std::uint64_t dalsi_poradi_ = 0;
    TRect obraz_;
    TFont pismo_;
    int strana_ = 1; // a bucket's side in pixels
    int sloupcu_ = 0, radku_ = 0;
    std::vector<std::vector<zaznam_t>> kose_;
    // Places over too many buckets, asked about for every part.
    std::vector<zaznam_t> velke_;
};
