/*
 * Draws a box as a dotted black outline and, for a selected object, lays that outline over the
 * object's own drawing.
 */
#include "objects/obrys.h"

obrys_t::obrys_t(TPoint s, int v, int w) : stred(s), vyska(v), sirka(w) {}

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
    // The qualified call bypasses any override, so the frame comes last.
    obrys_t::kresli(platno);
}
