#pragma once

#include "base/color.h"
#include "graphics/canvas.h"
#include "model/hex.h"

#include <cstdint>
#include <typeinfo>

// Draws cells in list order onto a canvas as each would draw itself, gathering plain cells
// straight below each other, alike but for their colours, to be drawn at once down their
// column.
class sloupec_t {
public:
    explicit sloupec_t(TCanvas* platno) : platno_(platno) {}
    sloupec_t(const sloupec_t&) = delete;
    sloupec_t& operator=(const sloupec_t&) = delete;

    // Cells further apart are not taken for one column.
    static constexpr std::int32_t kNejdelsiKrok = 1 << 16;

    // Whether hex is a plain cell drawn as nad is, moved krok rows down, but for its colours;
    // with krok 0, moved down by up to kNejdelsiKrok rows, which krok then holds.
    static bool pokracuje(const hex_t& nad, std::int32_t& krok, const hex_t& hex)
    {
        if (typeid(hex) != typeid(hex_t))
            return false;
        std::int64_t s = krok;
        if (s == 0) {
            s = std::int64_t(hex.vrcholy[0].y) - nad.vrcholy[0].y;
            if (s <= 0 || s > kNejdelsiKrok)
                return false;
        }
        // Without a branch per corner: the cells of a column are most of a map.
        bool stejne = (hex.pero->Width == nad.pero->Width) & (hex.pero->Mode == nad.pero->Mode)
            & (hex.pero->Style == nad.pero->Style) & (hex.stetec->Style == nad.stetec->Style);
        for (int i = 0; i < 6; ++i)
            stejne &= (hex.vrcholy[i].x == nad.vrcholy[i].x)
                & (std::int64_t(hex.vrcholy[i].y) == std::int64_t(nad.vrcholy[i].y) + s);
        if (stejne)
            krok = std::int32_t(s);
        return stejne;
    }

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
    // The column gathered: pocet_ cells from prvni_ to posledni_, krok_ rows apart (0 for one
    // cell), in these colours.
    hex_t* prvni_ = nullptr;
    const hex_t* posledni_ = nullptr;
    int pocet_ = 0;
    std::int32_t krok_ = 0;
    TColor pera_[kNejvic];
    TColor stetce_[kNejvic];
};
