#include "objects/obrys.h"

#include <algorithm>
#include <limits>

namespace {

// Edges of a huge box around a far centre saturate instead of overflowing.
int saturated(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

} // namespace

obrys_t::obrys_t(TPoint s, int v, int w) : stred(s), vyska(v), sirka(w) {}

int obrys_t::levy_okraj() const { return saturated(std::int64_t(stred.x) - sirka / 2); }
int obrys_t::pravy_okraj() const { return saturated(std::int64_t(stred.x) + sirka / 2); }
int obrys_t::horni_okraj() const { return saturated(std::int64_t(stred.y) - vyska / 2); }
int obrys_t::dolni_okraj() const { return saturated(std::int64_t(stred.y) + vyska / 2); }

int obrys_t::obsahuje(int x, int y) const
{
    return levy_okraj() < x && x < pravy_okraj() && horni_okraj() < y && y < dolni_okraj() ? 1 : 0;
}

void obrys_t::kresli(TCanvas* platno)
{
    platno->Pen->Mode = pmCopy;
    platno->Pen->Style = psDot;
    platno->Pen->Color = clBlack;
    platno->Brush->Style = bsClear;
    platno->Rectangle(pravy_okraj(), horni_okraj(), levy_okraj(), dolni_okraj());
}

void obrys_t::kresli_vybrany(TCanvas* platno)
{
    kresli(platno);
    obrys_t::kresli(platno);
}
