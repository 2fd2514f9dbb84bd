/*
 * Builds the label dialog at fixed pixel positions and keeps its samples in step with the user's
 * choices. The constructor creates the controls, connects them to their handlers and ends with
 * FormActivate, which sets the starting values. A font colour travels in two steps: it goes to
 * FontShape and the font chooser at once, but reaches Label2 only with a confirmed font. OK and
 * Cancel just set the modal result and leave the chosen values in the members.
 */
#include "dialogs/popisek_dlg.h"

#include "forms/application.h"
#include "forms/label.h"
#include "forms/shape.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

#include <iterator>

TPopisekDlg* PopisekDlg = nullptr;

TPopisekDlg::TPopisekDlg(QWidget* parent) : TForm(parent)
{
    setWindowTitle("PopisekDlg");
    setFixedSize(283, 218);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 265, 161);
    BitBtn1 = new TBitBtn(bkOK, this);
    BitBtn1->setGeometry(56, 181, 75, 25);
    BitBtn2 = new TBitBtn(bkCancel, this);
    BitBtn2->setGeometry(152, 181, 75, 25);
    Label1 = new TLabel("Popisek:", this);
    Label1->setGeometry(16, 22, 56, 16);
    // Face, height and style are set only here, while FormActivate resets just the colour. That is
    // why a font picked in one showing is still there in the next.
    FontDlg.Font.Name = "MS Sans Serif";
    FontDlg.Font.Height = -11;
    FontDlg.Font.Style = 0;
    FontDlg.Font.Color = clBlack;
    FontDlg.Parent = this;
    FontBtn = new QPushButton("Zmena Fontu >>>", this);
    FontBtn->setGeometry(16, 128, 117, 25);
    Label2 = new TLabel("Popisek", this);
    Label2->setGeometry(140, 120, 125, 41);
    PopisekEdit = new TEdit("Popisek", this);
    PopisekEdit->setGeometry(72, 18, 193, 21);
    BarvaFontuBtn = new QPushButton("Barva fontu >>>", this);
    BarvaFontuBtn->setGeometry(16, 48, 117, 25);
    BarvaVyplnBtn = new QPushButton("Barva pozadi >>>", this);
    BarvaVyplnBtn->setGeometry(16, 84, 117, 25);
    VyplnColorDlg.Parent = this;
    FontColorDlg.Parent = this;
    FontShape = new TShape(this);
    FontShape->setGeometry(140, 48, 41, 25);
    VyplnShape = new TShape(this);
    VyplnShape->setGeometry(140, 84, 41, 25);
    FontCB = new QCheckBox("Pruhledna", this);
    FontCB->setGeometry(186, 88, 84, 17);

    // Links each control to the one before it, so the seven entries make six pairs. Tab starts at
    // the buttons, not at the top of the form.
    QWidget* order[] = {BitBtn1, BitBtn2, FontBtn, PopisekEdit, BarvaFontuBtn, BarvaVyplnBtn, FontCB};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(PopisekEdit, &TEdit::textChanged, this, Handler([this](const QString&) { PopisekEditChange(); }));
    connect(BarvaFontuBtn, &QPushButton::clicked, this, Handler([this](bool) { BarvaFontuBtnClick(); }));
    connect(BarvaVyplnBtn, &QPushButton::clicked, this, Handler([this](bool) { BarvaVyplnBtnClick(); }));
    connect(FontBtn, &QPushButton::clicked, this, Handler([this](bool) { FontBtnClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Handler([this](bool) { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Handler([this](bool) { BitBtn2Click(); }));

    // The form starts out with the same values as every showing.
    FormActivate();
}

void TPopisekDlg::FormActivate()
{
    PopisekEdit->setText("Popisek");
    FontColorDlg.Color = clBlack;
    FontShape->SetBrushColor(FontColorDlg.Color);
    VyplnColorDlg.Color = clWhite;
    VyplnShape->SetBrushColor(VyplnColorDlg.Color);
    FontCB->setChecked(true);
    // Set directly, because Qt sends textChanged only when the text really differs.
    Label2->SetCaption(FromQString(PopisekEdit->text()));
    // Label2's own font is left alone, so the sample keeps its last confirmed font and colour
    // until another font is confirmed.
    FontDlg.Font.Color = FontColorDlg.Color;
}

void TPopisekDlg::PopisekEditChange() { Label2->SetCaption(FromQString(PopisekEdit->text())); }

void TPopisekDlg::BarvaFontuBtnClick()
{
    if (!FontColorDlg.Execute())
        return;
    FontShape->SetBrushColor(FontColorDlg.Color);
    // Hands the colour to the font chooser, so the next confirmed font carries it to the sample.
    FontDlg.Font.Color = FontColorDlg.Color;
}

void TPopisekDlg::BarvaVyplnBtnClick()
{
    if (VyplnColorDlg.Execute())
        VyplnShape->SetBrushColor(VyplnColorDlg.Color);
}

void TPopisekDlg::FontBtnClick()
{
    // Copies the whole font, including its colour.
    if (FontDlg.Execute())
        Label2->SetFont(FontDlg.Font);
}

void TPopisekDlg::BitBtn1Click() { SetModalResult(mrOk); }

void TPopisekDlg::BitBtn2Click() { SetModalResult(mrCancel); }
