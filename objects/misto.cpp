/*
 * Builds, copies, draws and measures a place: a figure of 8 or 16 corners on its box, with an
 * optional label beside it. The constructor turns the box into corners stored in a pool chosen by
 * their number, and the destructor hands them back by the same number. Drawing and measuring both
 * place the label through roh_popisku(), so a change to its position reaches kresli() and rozsah()
 * alike.
 */
#include "objects/misto.h"

#include "memory/fixed_pool.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// A big map holds a hundred thousand places; from pools their corners take memory in large
// blocks, not one small allocation each.
constinit TFixedPool town_corners(8 * sizeof(TPoint));
constinit TFixedPool tower_corners(16 * sizeof(TPoint));

TFixedPool& corner_pool(int count) { return count == 8 ? town_corners : tower_corners; }

TPoint* new_corners(const TPoint* from, int count)
{
    auto* corners = static_cast<TPoint*>(corner_pool(count).Allocate(std::size_t(count) * sizeof(TPoint)));
    std::uninitialized_copy(from, from + count, corners);
    return corners;
}

} // namespace

misto_t::misto_t(TPoint s, int v, int w, std::uint8_t typ_obrazku, TColor barva_pera, TColor barva_vyplne, String text,
                 int gap, std::uint8_t poloha)
    : obrys_t(s, v, w), body(nullptr), pocet_bodu(0), popisek(std::move(text)), mezera(gap), poloha_popisku(poloha)
{
    // Held by unique_ptr until the corners exist: if their allocation throws, the destructor of
    // this half-built object does not run, and the pen and brush are still freed. A typ_obrazku
    // other than mesto or vez leaves no corners, and kresli() then draws at most the label.
    auto p = std::make_unique<TPen>();
    auto b = std::make_unique<TBrush>();
    p->Color = barva_pera;
    p->Mode = pmCopy;
    p->Style = psSolid;
    b->Color = barva_vyplne;
    b->Style = bsSolid;
    if (typ_obrazku == mesto)
        postav_mesto();
    else if (typ_obrazku == vez)
        postav_vez();
    pero = p.release();
    stetec = b.release();
}

misto_t::misto_t(const misto_t& jiny)
    : obrys_t(jiny.stred, jiny.vyska, jiny.sirka), body(nullptr), pocet_bodu(jiny.pocet_bodu), popisek(jiny.popisek),
      mezera(jiny.mezera), poloha_popisku(jiny.poloha_popisku)
{
    auto p = std::make_unique<TPen>();
    auto b = std::make_unique<TBrush>();
    p->Assign(*jiny.pero);
    b->Assign(*jiny.stetec);
    if (pocet_bodu > 0)
        body = new_corners(jiny.body, pocet_bodu);
    pero = p.release();
    stetec = b.release();
}

// pocet_bodu selects the pool and the size to release, so it must not change while body is held.
misto_t::~misto_t()
{
    delete pero;
    delete stetec;
    if (body)
        corner_pool(pocet_bodu).Release(body, std::size_t(pocet_bodu) * sizeof(TPoint));
}

misto_t* misto_t::kopie() const { return new misto_t(*this); }

void misto_t::postav_mesto()
{
    const int x = stred.x, y = stred.y;
    const int L = levy_okraj(), R = pravy_okraj(), T = horni_okraj(), B = dolni_okraj();
    // With sirka 24, t is 8 and u is 4: peaks at x + 8 and x - 8, and between them a flat dip at y
    // from x + 4 to x - 4.
    const int t = sirka / 3, u = t / 2;
    const TPoint corners[8] = {{R, B}, {R, y}, {x + t, T}, {x + u, y}, {x - u, y}, {x - t, T}, {L, y}, {L, B}};
    body = new_corners(corners, 8);
    pocet_bodu = 8;
}

void misto_t::postav_vez()
{
    const int x = stred.x, y = stred.y;
    const int L = levy_okraj(), R = pravy_okraj(), T = horni_okraj(), B = dolni_okraj();
    // f is the width of the outer teeth and of the gaps; the middle tooth takes the rest. With L
    // 0, R 22 and sirka 22, f is 4 and the teeth span 0 to 4, 8 to 14 and 18 to 22.
    const int q = sirka / 4, r = vyska / 4, f = sirka / 5;
    const TPoint corners[16] = {{x + q, B},     {x + q, y},         {R, y},         {R, T},         {R - f, T},
                                {R - f, T + r}, {R - 2 * f, T + r}, {R - 2 * f, T}, {L + 2 * f, T}, {L + 2 * f, T + r},
                                {L + f, T + r}, {L + f, T},         {L, T},         {L, y},         {x - q, y},
                                {x - q, B}};
    body = new_corners(corners, 16);
    pocet_bodu = 16;
}

void misto_t::kresli(TCanvas* platno)
{
    platno->Pen->Assign(*pero);
    platno->Brush->Assign(*stetec);
    if (pocet_bodu > 0)
        platno->Polygon(body, pocet_bodu - 1, &tvar_);
    // Set before the early return, so the brush style and pen colour are changed with or without a
    // label.
    platno->Brush->Style = bsClear;
    platno->Pen->Color = clBlack;
    if (!ma_popisek())
        return;
    const int w = poloha_popisku == vlevo ? platno->TextWidth(popisek, &text_) : 0;
    const int h = poloha_popisku == nad ? platno->TextHeight(popisek) : 0;
    const TPoint roh = roh_popisku(w, h);
    platno->TextOut(roh.x, roh.y, popisek, &text_);
}

// A label beside a huge box or with a huge gap may start beyond the range of int; it is then
// wholly outside any picture, so saturating keeps it there.
TPoint misto_t::roh_popisku(int w, int h) const
{
    // The sums are made in 64 bits and clamped afterwards. Only a label to the left or above needs
    // its own size, to end at the gap: L 100, mezera 4 and w 30 start it at 66.
    const std::int64_t L = levy_okraj(), R = pravy_okraj(), T = horni_okraj(), B = dolni_okraj();
    switch (poloha_popisku) {
    case vlevo: return TPoint(saturated(L - mezera - w), int(T));
    case vpravo: return TPoint(saturated(R + mezera), int(T));
    case nad: return TPoint(int(L), saturated(T - mezera - h));
    default: return TPoint(int(L), saturated(B + mezera));
    }
}

TRect misto_t::rozsah(TCanvas* platno) const
{
    // The figure's corners lie on its box, and so does the selection frame.
    const std::int64_t L = levy_okraj(), R = pravy_okraj(), T = horni_okraj(), B = dolni_okraj();
    // min and max keep the rectangle in order even if the left edge lies right of the right one.
    TRect r = SaturatedRect(std::min(L, R) - 1, std::min(T, B) - 1, std::max(L, R) + 2, std::max(T, B) + 2);
    if (!ma_popisek())
        return r;
    const int w = poloha_popisku == vlevo ? platno->TextWidth(popisek) : 0;
    const int h = poloha_popisku == nad ? platno->TextHeight(popisek) : 0;
    const TPoint roh = roh_popisku(w, h);
    const TRect text = platno->TextBounds(popisek);
    return Union(r,
                 SaturatedRect(std::int64_t(roh.x) + text.Left - 1, std::int64_t(roh.y) + text.Top - 1,
                               std::int64_t(roh.x) + text.Right + 1, std::int64_t(roh.y) + text.Bottom + 1));
}
