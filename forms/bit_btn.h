#pragma once

#include <QPushButton>

#include <cstdint>

enum TBitBtnKind : std::uint8_t { bkOK, bkCancel };

// A stock button: its kind gives its caption in the platform's language. The OK kind is the
// dialog's default button (Enter presses it); the dialog answers Esc as Cancel itself.
class TBitBtn : public QPushButton {
public:
    TBitBtn(TBitBtnKind kind, QWidget* parent);

    // Written without diacritics, like every other text of the windows these buttons sit in.
    static const char* Caption(TBitBtnKind kind);
};
