#pragma once

#include "base/color.h"
#include "graphics/canvas.h"
#include "model/hex.h"

#include <cstdint>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        const bool styl = (hex.pero->Width == nad.pero->Width) & (hex.pero->Mode == nad.pero->Mode)
            & (hex.pero->Style == nad.pero->Style) & (hex.stetec->Style == nad.stetec->Style);
        if (!styl || !posunute(nad.vrcholy, std::int32_t(s), hex.vrcholy))
            return false;
        krok = std::int32_t(s);
        return true;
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
    // Whether each corner of b is that of a moved krok rows down, krok from 1 to kNejdelsiKrok.
    static bool posunute(const TPoint* a, std::int32_t krok, const TPoint* b)
    {
#if defined(__SSE2__)
        // Three corners' rows at a time; a row krok beyond the largest int matches none.
        static_assert(sizeof(TPoint) == 8);
        const __m128i posun = _mm_set_epi32(krok, 0, krok, 0);
        const __m128i mez = _mm_set_epi32(INT32_MAX - krok, INT32_MAX, INT32_MAX - krok, INT32_MAX);
        __m128i jine = _mm_setzero_si128();
        for (int i = 0; i < 3; ++i) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a) + i);
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b) + i);
            jine = _mm_or_si128(jine, _mm_xor_si128(vb, _mm_add_epi32(va, posun)));
            jine = _mm_or_si128(jine, _mm_cmpgt_epi32(va, mez));
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi32(jine, _mm_setzero_si128())) == 0xFFFF;
#else
        bool stejne = true;
        for (int i = 0; i < 6; ++i)
            stejne &= (b[i].x == a[i].x) & (std::int64_t(b[i].y) == std::int64_t(a[i].y) + krok);
        return stejne;
#endif
    }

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
