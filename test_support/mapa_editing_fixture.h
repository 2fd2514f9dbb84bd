#pragma once

#include "base/econvert_error.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "forms/image.h"
#include "forms/radio_group.h"
#include "graphics/bitmap.h"
#include "model/mapa.h"
#include "test_support/edit_dialogs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A 3 x 3 map of hexes 40 high (44 wide) drawn on a real bitmap. Cells in list order run down
// the columns: cell 0 at (33, 40), cell 3 at (66, 60), cell 4 at (66, 100).
class MapaEditing : public EditDialogs {
protected:
    void SetUp() override
    {
        nova_mapa();
        TForm::ModalAnswer = [this](TForm& f) {
            shown.push_back(&f);
            if (&f == MistoDlg)
                return misto_answer ? misto_answer(*MistoDlg) : mrOk;
            return hex_answers.empty() ? mrCancel : hex_answers.at(hex_shown++)(*HexDlg);
        };
        TApplication::MessageBoxAnswer = [this](const String& text, const String& caption) {
            messages.push_back({text, caption});
            return IDOK;
        };
    }

    void nova_mapa()
    {
        bitmap.SetWidth(132);
        bitmap.SetHeight(180);
        mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), 3, 3, &vzor);
        mapa->kresli(mapa->platno);
    }

    misto_t* pridej(int x, int y, int vyska, int sirka, TColor barva = clBlue)
    {
        auto* m = new misto_t(TPoint(x, y), vyska, sirka, mesto, barva, barva, "", 0, bez_popisku);
        mapa->mista.pridej(m);
        m->kresli(mapa->platno);
        return m;
    }

    std::vector<misto_t*> mista() const
    {
        std::vector<misto_t*> out;
        for (auto* n = mapa->mista.prvni; n; n = n->dalsi)
            out.push_back(n->objekt);
        return out;
    }

    hex_t* hex(int index) const
    {
        auto* n = mapa->hexy.prvni;
        while (index-- > 0)
            n = n->dalsi;
        return n->objekt;
    }

    int count_shown(const TForm* dialog) const
    {
        return static_cast<int>(std::count(shown.begin(), shown.end(), dialog));
    }

    // Black pixels along the top and left edges of a town's box, near the top-left corner,
    // where the town figure itself never reaches: only the dotted frame draws there.
    int frame_pixels(const misto_t& m)
    {
        TCanvas* c = mapa->platno;
        int n = 0;
        for (int x = m.levy_okraj(); x < m.stred.x - m.sirka / 3; ++x)
            n += c->GetPixel(x, m.horni_okraj()) == clBlack;
        for (int y = m.horni_okraj() + 1; y < m.stred.y; ++y)
            n += c->GetPixel(m.levy_okraj(), y) == clBlack;
        return n;
    }

    static std::function<int(THexDlg&)> hex_ok(TColor barva)
    {
        return [barva](THexDlg& d) {
            d.ColorDlg.Color = barva;
            return mrOk;
        };
    }

    TBitmap bitmap;
    hex_t vzor{0, 0, 40};
    std::unique_ptr<mapa_t> mapa;
    std::vector<TForm*> shown;
    std::function<int(TMistoDlg&)> misto_answer;
    std::vector<std::function<int(THexDlg&)>> hex_answers;
    int hex_shown = 0;
    std::vector<std::pair<String, String>> messages;
};
