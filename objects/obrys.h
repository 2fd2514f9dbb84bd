#pragma once

#include "platform/canvas.h"
#include "platform/point.h"

#include <cstdint>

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

    int levy_okraj() const;
    int pravy_okraj() const;
    int horni_okraj() const;
    int dolni_okraj() const;
    TPoint levy_horni_roh() const { return TPoint(levy_okraj(), horni_okraj()); }
    TPoint pravy_horni_roh() const { return TPoint(pravy_okraj(), horni_okraj()); }
    TPoint levy_dolni_roh() const { return TPoint(levy_okraj(), dolni_okraj()); }
    TPoint pravy_dolni_roh() const { return TPoint(pravy_okraj(), dolni_okraj()); }

    // 1 when the point lies strictly inside the box; a point on an edge is outside.
    int obsahuje(int x, int y) const;

    void kresli_vybrany(TCanvas* platno);
};
