#pragma once

#include "model/dotazy.h"

// The editing operations' questions answered by the real dialogs: the place dialog MistoDlg, the
// hex colour dialog HexDlg and the application's warning box.
class TDotazyDialogu : public dotazy_t {
public:
    // Makes these the answers the model gets; called once at start-up, beside making the dialogs.
    static void Nastav();

    bool misto_ukaz() override;
    bool misto_s_popiskem() const override;
    int misto_strana_popisku() const override;
    String misto_mezera() const override;
    String misto_popisek() const override;
    TColor misto_barva() const override;
    int misto_obrazek() const override;
    String misto_sirka() const override;
    String misto_vyska() const override;

    bool hex_ukaz() override;
    TColor hex_barva() const override;

    void upozorni(const String& text) override;
};
