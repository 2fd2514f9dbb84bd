#pragma once

#include "base/color.h"
#include "base/exception.h"
#include "base/text.h"
#include "model/dotazy.h"
#include "model/mapa.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Answers the model's questions with answers a test queued, one per showing of a dialog, and
// records what the user was asked and told. While it lives it is the one that answers.
class skriptovane_dotazy_t : public dotazy_t {
public:
    // The place dialog's fields as an OK leaves them; the defaults are those of the real dialog.
    struct misto_odpoved_t {
        bool s_popiskem = false;
        int strana = 0; // the label's side less one
        String mezera = "0", popisek, sirka = "20", vyska = "20";
        TColor barva = clBlack;
        int obrazek = 0;
    };
    // An offer of a hex colour: the node the map's hex cursor stood on, and its occupancy then.
    struct nabidka_t {
        const seznam_prvek_t<hex_t>* uzel;
        std::int32_t obsazeni;
    };

    skriptovane_dotazy_t() : predtim_(Dotazy) { Dotazy = this; }
    skriptovane_dotazy_t(const skriptovane_dotazy_t&) = delete;
    skriptovane_dotazy_t& operator=(const skriptovane_dotazy_t&) = delete;
    ~skriptovane_dotazy_t() override { Dotazy = predtim_; }

    // The answers still to give, Cancel as nullopt; a dialog shown with none left is cancelled.
    std::deque<std::optional<misto_odpoved_t>> misto_odpovedi;
    std::deque<std::optional<TColor>> hex_odpovedi;
    // The map whose hex cursor an offer notes.
    const mapa_t* mapa = nullptr;

    int misto_ukazano = 0;
    std::vector<nabidka_t> nabidky;
    std::vector<String> upozorneni;
    std::vector<String> chyby;

    // Forgets the answers left and what was recorded.
    void zapomen()
    {
        misto_odpovedi.clear();
        hex_odpovedi.clear();
        misto_ukazano = 0;
        nabidky.clear();
        upozorneni.clear();
        chyby.clear();
    }

    bool nic_neukazano() const { return misto_ukazano == 0 && nabidky.empty() && upozorneni.empty(); }

    // Runs an edit as an event handler does: an error escaping it is reported, here recorded.
    template <class F>
    void obsluz(F&& edit)
    {
        try {
            edit();
        } catch (const Exception& e) {
            chyby.push_back(e.what());
        }
    }

    bool misto_ukaz() override
    {
        ++misto_ukazano;
        misto_ = misto_odpovedi.empty() ? std::nullopt : misto_odpovedi.front();
        if (!misto_odpovedi.empty())
            misto_odpovedi.pop_front();
        return misto_.has_value();
    }
    bool misto_s_popiskem() const override { return misto_.value().s_popiskem; }
    int misto_strana_popisku() const override { return misto_.value().strana; }
    String misto_mezera() const override { return misto_.value().mezera; }
    String misto_popisek() const override { return misto_.value().popisek; }
    TColor misto_barva() const override { return misto_.value().barva; }
    int misto_obrazek() const override { return misto_.value().obrazek; }
    String misto_sirka() const override { return misto_.value().sirka; }
    String misto_vyska() const override { return misto_.value().vyska; }

    bool hex_ukaz() override
    {
        const seznam_prvek_t<hex_t>* n = mapa ? mapa->hex_kurzor.aktualni : nullptr;
        nabidky.push_back({n, n ? n->obsazeni : -2});
        barva_ = hex_odpovedi.empty() ? std::nullopt : hex_odpovedi.front();
        if (!hex_odpovedi.empty())
            hex_odpovedi.pop_front();
        return barva_.has_value();
    }
    TColor hex_barva() const override { return barva_.value(); }

    void upozorni(const String& text) override { upozorneni.push_back(text); }

private:
    dotazy_t* predtim_;
    std::optional<misto_odpoved_t> misto_;
    std::optional<TColor> barva_;
};
