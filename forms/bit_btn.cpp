/*
 * Takes both caption and default state from the kind; whatever is not bkOK counts as Cancel.
 */
#include "forms/bit_btn.h"

TBitBtn::TBitBtn(TBitBtnKind kind, QWidget* parent) : QPushButton(Caption(kind), parent) { setDefault(kind == bkOK); }

const char* TBitBtn::Caption(TBitBtnKind kind) { return kind == bkOK ? "OK" : "Zrusit"; }
