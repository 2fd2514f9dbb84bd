#include "dialogs/mapa_dlg.h"

#include "forms/application.h"
#include "forms/image.h"
#include "forms/label.h"
#include "model/hex.h"

#include <QFrame>
#include <QPushButton>

#include <algorithm>

TMapaDlg* MapaDlg = nullptr;

namespace {

// The hex height of every showing and of every replaced bad entry.
const char* const vychozi_vyska_hexu = "30";
constexpr int nahled = 129;

TEdit* cislo(const char* text, int x, int y, QWidget* parent)
{
    auto* edit = new TEdit(text, parent);
    edit->setMaxLength(3);
    edit->setGeometry(x, y, 30, 21);
    return edit;
}

} // namespace

TMapaDlg::TMapaDlg(QWidget* parent) : TForm(parent)
{
    setWindowTitle("MapaDlg");
    setFixedSize(313, 223);

    Bevel = new QFrame(this);
    Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel->setGeometry(8, 8, 297, 169);
    Label1 = new TLabel("Pocet  hexu na vysku", this);
    Label1->setGeometry(14, 36, 124, 16);
    Label2 = new TLabel("Pocet hexu na sirku", this);
    Label2->setGeometry(14, 84, 124, 16);
    Label3 = new TLabel("Vyska hexu", this);
    Label3->setGeometry(14, 132, 124, 16);
    Image = new TImage(this);
    Image->setGeometry(172, 28, nahled, nahled);
    HexEdit = cislo(vychozi_vyska_hexu, 138, 130, this);
    VyskaEdit = cislo("10", 138, 34, this);
    SirkaEdit = cislo("10", 138, 82, this);
    OKBtn = new TBitBtn(bkOK, this);
    OKBtn->setGeometry(79, 188, 75, 25);
    CancelBtn = new TBitBtn(bkCancel, this);
    CancelBtn->setGeometry(159, 188, 75, 25);

    setTabOrder(VyskaEdit, SirkaEdit);
    setTabOrder(SirkaEdit, HexEdit);
    setTabOrder(HexEdit, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // textChanged comes for the program's own setText too, as the handler expects.
    connect(HexEdit, &TEdit::textChanged, this, Handler([this](const QString&) { HexEditChange(); }));
    connect(OKBtn, &QPushButton::clicked, this, Handler([this](bool) { BitBtn1Click(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Handler([this](bool) { BitBtn2Click(); }));

    FormCreate();
}

void TMapaDlg::FormCreate()
{
    TBitmap* bitmap = Image->GetBitmap();
    bitmap->SetHeight(nahled);
    bitmap->SetWidth(nahled);
}

void TMapaDlg::kresli_nahled(int vyska)
{
    hex_t hex(nahled / 2, nahled / 2, vyska);
    hex.kresli(Image->GetBitmap()->GetCanvas());
}

void TMapaDlg::FormActivate()
{
    VyskaEdit->setText("10");
    SirkaEdit->setText("10");
    HexEdit->setText(vychozi_vyska_hexu);
    kresli_nahled(StrToInt(FromQString(HexEdit->text())));
}

void TMapaDlg::FormDeactivate() { SetActiveControl(OKBtn); }

// A bad entry is answered once and replaced by the default. Setting the default raises this
// handler once more inside itself; that nested run finds the default valid and draws it, and
// this run then draws the same hex again.
void TMapaDlg::HexEditChange()
{
    TCanvas* platno = Image->GetBitmap()->GetCanvas();
    platno->Brush->Color = clWhite;
    platno->FillRect(platno->GetClipRect());

    const QString text = HexEdit->text();
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return c < '0' || c > '9'; })) {
        Application->MessageBox("Spatne zadani! Pouziji prednastavenou hodnotu.", "Upozorneni", MB_OK);
        HexEdit->setText(vychozi_vyska_hexu);
    }
    kresli_nahled(StrToInt(FromQString(HexEdit->text())));
}

void TMapaDlg::BitBtn1Click() { SetModalResult(mrOk); }

void TMapaDlg::BitBtn2Click() { SetModalResult(mrCancel); }
