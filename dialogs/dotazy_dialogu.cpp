/*
 * Answers the model's questions by showing the place or hex dialog modally and then reading its
 * widgets. No answer is copied: each getter returns what the dialog holds at that moment, so the
 * matching misto_ukaz or hex_ukaz has to run first, and the next showing resets the values.
 */
#include "dialogs/dotazy_dialogu.h"

#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "forms/radio_group.h"

#include <QCheckBox>

void TDotazyDialogu::Nastav()
{
    // One object serves the whole run, so a repeated call from another dialog's constructor sets
    // the same pointer again.
    static TDotazyDialogu dialogy;
    Dotazy = &dialogy;
}

bool TDotazyDialogu::misto_ukaz() { return MistoDlg->ShowModal() == mrOk; }
bool TDotazyDialogu::misto_s_popiskem() const { return MistoDlg->PopisekCheckBox->isChecked(); }
int TDotazyDialogu::misto_strana_popisku() const { return MistoDlg->PopisekRG->ItemIndex(); }
String TDotazyDialogu::misto_mezera() const { return FromQString(MistoDlg->MezeraEdit->text()); }
String TDotazyDialogu::misto_popisek() const { return FromQString(MistoDlg->PopisekEdit->text()); }
TColor TDotazyDialogu::misto_barva() const { return MistoDlg->ColorDlg.Color; }
// The row follows the order of the list's items: 0 is Mesto, 1 is Vez.
int TDotazyDialogu::misto_obrazek() const { return MistoDlg->ObrazekLB->currentRow(); }
String TDotazyDialogu::misto_sirka() const { return FromQString(MistoDlg->SirkaEdit->text()); }
String TDotazyDialogu::misto_vyska() const { return FromQString(MistoDlg->VyskaEdit->text()); }

bool TDotazyDialogu::hex_ukaz() { return HexDlg->ShowModal() == mrOk; }
TColor TDotazyDialogu::hex_barva() const { return HexDlg->ColorDlg.Color; }

void TDotazyDialogu::upozorni(const String& text) { Application->MessageBox(text, "Upozorneni", MB_OK); }
