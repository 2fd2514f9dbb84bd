#pragma once

#include "base/point.h"
#include "graphics/canvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// The box of an object on the map, given by its centre, height and width. It supplies the
// edges (halves truncated toward zero), a strict hit test and the dotted selection frame.
class obrys_t {
public:
    TPoint stred;
    std::int32_t vyska;
    std::int32_t sirka;

    obrys_t(TPoint stred, int vyska, int sirka);
    virtual ~obrys_t() = default;

    virtual void kresli(TCanvas* platno);
    virtual bool je_misto() const { return false; }

    // Edges of a huge box around a far centre saturate instead of overflowing. Inline: a press
    // tests every place of the map.
    int levy_okraj() const { return saturated(std::int64_t(stred.x) - sirka / 2); }
    int pravy_okraj() const { return saturated(std::int64_t(stred.x) + sirka / 2); }
    int horni_okraj() const { return saturated(std::int64_t(stred.y) - vyska / 2); }
    int dolni_okraj() const { return saturated(std::int64_t(stred.y) + vyska / 2); }
    TPoint levy_horni_roh() const { return TPoint(levy_okraj(), horni_okraj()); }
    TPoint pravy_horni_roh() const { return TPoint(pravy_okraj(), horni_okraj()); }
    TPoint levy_dolni_roh() const { return TPoint(levy_okraj(), dolni_okraj()); }
    TPoint pravy_dolni_roh() const { return TPoint(pravy_okraj(), dolni_okraj()); }

    // 1 when the point lies strictly inside the box; a point on an edge is outside.
    int obsahuje(int x, int y) const
    {
        return levy_okraj() < x && x < pravy_okraj() && horni_okraj() < y && y < dolni_okraj() ? 1 : 0;
    }

    void kresli_vybrany(TCanvas* platno);

protected:
    static int saturated(std::int64_t v)
    {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
    }
};
