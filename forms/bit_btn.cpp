/*
 * Derives a button's caption and its default role from its kind.
 */
#include "forms/bit_btn.h"

TBitBtn::TBitBtn(TBitBtnKind kind, QWidget* parent) : QPushButton(Caption(kind), parent), Kind(kind)
{
    setDefault(kind == bkOK);
}

const char* TBitBtn::Caption(TBitBtnKind kind) { return kind == bkOK ? "OK" : "Zrusit"; }
