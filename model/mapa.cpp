#include "model/mapa.h"

#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"
#include "platform/radio_group.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

mapa_t::mapa_t(TCanvas* c, int radky, int sloupce, const hex_t* vzor)
    : platno(c), pocet_radku(radky), pocet_sloupcu(sloupce), hex_kurzor(&hexy), vybrane_misto(&mista)
{
    const int H = vzor->vyska, W = vzor->sirka;
    for (int i = 1; i <= pocet_sloupcu; ++i) {
        const int x = static_cast<int>(std::int64_t(i) * W * 0.75);
        for (int j = 1; j <= pocet_radku; ++j) {
            const int y = j * H + (i % 2 == 0 ? H / 2 : 0);
            // Held until the list has its node, so that running out of memory there loses nothing.
            auto hex = std::make_unique<hex_t>(x, y, *vzor);
            hexy.pridej(hex.get());
            hex.release();
        }
    }
}

// Members are destroyed in reverse order: the places (mista) go before the cells (hexy).
mapa_t::~mapa_t() = default;

void mapa_t::kresli(TCanvas* c)
{
    const TWaitCursor kurzor;
    seznam_iter_t<hex_t> h(&hexy);
    while (hex_t* hex = h.posun())
        hex->kresli(c);
    seznam_iter_t<misto_t> m(&mista);
    while (misto_t* misto = m.posun())
        misto->kresli(c);
}

int mapa_t::vyska_v_pixelech() const
{
    const hex_t* prvni = hexy.prvni_objekt();
    return prvni ? vyska_v_pixelech(pocet_radku, *prvni) : 0;
}

int mapa_t::sirka_v_pixelech() const
{
    const hex_t* prvni = hexy.prvni_objekt();
    return prvni ? sirka_v_pixelech(pocet_sloupcu, *prvni) : 0;
}

int mapa_t::vyska_v_pixelech(int pocet_radku, const hex_t& vzor)
{
    return static_cast<int>((pocet_radku + 1.5) * vzor.vyska);
}

int mapa_t::sirka_v_pixelech(int pocet_sloupcu, const hex_t& vzor)
{
    return static_cast<int>((std::int64_t(pocet_sloupcu) + 1) * vzor.sirka * 0.75);
}

void mapa_t::zrus_vyber() { vybrane_misto.vynuluj(); }

void mapa_t::vymaz_objekt()
{
    if (!vybrane_misto.objekt()) {
        Application->MessageBox("Neni vybran objekt k smazani", "Upozorneni", MB_OK);
        return;
    }
    delete vybrane_misto.odeber();
    vybrane_misto.vynuluj();
    kresli(platno);
}

namespace {

// Every number is converted before anything is built, so a bad field leaves the map as it was;
// the first bad field in reading order (gap, width, height) is the one reported.
std::unique_ptr<misto_t> misto_z_dialogu(int x, int y)
{
    std::uint8_t poloha = bez_popisku;
    int mezera = 0;
    String popisek;
    if (MistoDlg->PopisekCheckBox->isChecked()) {
        poloha = static_cast<std::uint8_t>(MistoDlg->PopisekRG->ItemIndex() + 1);
        mezera = StrToInt(FromQString(MistoDlg->MezeraEdit->text()));
        popisek = FromQString(MistoDlg->PopisekEdit->text());
    }
    const TColor barva = MistoDlg->ColorDlg.Color;
    const auto typ = static_cast<std::uint8_t>(MistoDlg->ObrazekLB->currentRow());
    const int sirka = StrToInt(FromQString(MistoDlg->SirkaEdit->text()));
    const int vyska = StrToInt(FromQString(MistoDlg->VyskaEdit->text()));
    return std::make_unique<misto_t>(TPoint(x, y), vyska, sirka, typ, barva, barva, popisek, mezera, poloha);
}

} // namespace

void mapa_t::vyber_objekt(int x, int y)
{
    if (misto_t* vybrane = vybrane_misto.objekt()) {
        if (vybrane->obsahuje(x, y) == 1 && MistoDlg->ShowModal() == mrOk) {
            std::unique_ptr<misto_t> nove;
            try {
                nove = misto_z_dialogu(x, y);
            } catch (...) {
                vybrane_misto.vynuluj();
                kresli(platno);
                throw;
            }
            // Added before the old one goes, so that running out of memory loses neither.
            mista.pridej(nove.get());
            nove.release();
            delete vybrane_misto.odeber();
        }
        vybrane_misto.vynuluj();
        kresli(platno);
    }

    while (misto_t* misto = vybrane_misto.posun()) {
        if (misto->obsahuje(x, y) == 1) {
            misto->kresli_vybrany(platno);
            return;
        }
    }

    // Whatever ends the search, the hex cursor must not keep a cell occupied.
    struct zpet_na_zacatek {
        seznam_iter_t<hex_t>& kurzor;
        ~zpet_na_zacatek() { kurzor.vynuluj(); }
    } zpet{hex_kurzor};
    hex_kurzor.vynuluj();
    while (hex_t* hex = hex_kurzor.posun()) {
        if (hex->obsahuje(x, y) && HexDlg->ShowModal() == mrOk) {
            hex->stetec->Color = HexDlg->ColorDlg.Color;
            kresli(platno);
            return;
        }
    }
}

void mapa_t::vloz_misto(int x, int y)
{
    if (MistoDlg->ShowModal() != mrOk)
        return;
    std::unique_ptr<misto_t> nove = misto_z_dialogu(x, y);
    misto_t* misto = nove.get();
    mista.pridej(misto);
    nove.release();
    misto->kresli(platno);
}
