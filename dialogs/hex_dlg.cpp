/*
 * Builds a small modal form that lets the user pick a colour and answers with mrOk or mrCancel.
 * The constructor lays out the controls, connects the buttons and then resets the values through
 * FormActivate. BarvaBtnClick opens the colour chooser, while the OK and Cancel handlers just set
 * the modal result, so a caller has to read ColorDlg.Color after mrOk and before the next showing
 * resets it.
 */
#include "dialogs/hex_dlg.h"

#include "forms/application.h"
#include "forms/shape.h"

#include <QFrame>
#include <QPushButton>

THexDlg* HexDlg = nullptr;

THexDlg::THexDlg(QWidget* parent) : TForm(parent)
{
    setWindowTitle("HexDlg");
    setFixedSize(211, 123);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 193, 73);
    OkBtn = new TBitBtn(bkOK, this);
    OkBtn->setGeometry(27, 90, 75, 25);
    CancelBtn = new TBitBtn(bkCancel, this);
    CancelBtn->setGeometry(109, 90, 75, 25);
    BarvaBtn = new QPushButton("Barva Vyplne >>>", this);
    BarvaBtn->setGeometry(20, 32, 129, 25);
    ColorShape = new TShape(this);
    ColorShape->setGeometry(152, 32, 41, 25);

    ColorDlg.Parent = this;

    setTabOrder(OkBtn, CancelBtn);
    setTabOrder(CancelBtn, BarvaBtn);
    SetActiveControl(OkBtn);

    connect(BarvaBtn, &QPushButton::clicked, this, Handler([this](bool) { BarvaBtnClick(); }));
    connect(OkBtn, &QPushButton::clicked, this, Handler([this](bool) { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Handler([this](bool) { CancelBtnClick(); }));

    // The form starts out with the same values as every showing.
    FormActivate();
}

void THexDlg::FormActivate()
{
    // Reset the chooser first, because the shape is painted from its value.
    ColorDlg.Color = clBlack;
    ColorShape->SetBrushColor(ColorDlg.Color);
}

void THexDlg::BarvaBtnClick()
{
    // Without a confirmed choice the shape keeps the colour it already shows.
    if (ColorDlg.Execute())
        ColorShape->SetBrushColor(ColorDlg.Color);
}

void THexDlg::OkBtnClick() { SetModalResult(mrOk); }

void THexDlg::CancelBtnClick() { SetModalResult(mrCancel); }
