/*
 * Builds the modal form that asks for a place's size, picture, colour and optional label. The
 * constructor creates the controls in two group boxes, sets the tab order, connects the handlers
 * and then fills in the defaults through FormActivate. The values stay in the controls after
 * closing, and the caller reads them when the result is mrOk. Numbers are not checked here, so a
 * text that is no integer only fails when the caller converts it.
 */
#include "dialogs/misto_dlg.h"

#include "forms/application.h"
#include "forms/label.h"
#include "forms/radio_group.h"
#include "forms/shape.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

TMistoDlg* MistoDlg = nullptr;

TMistoDlg::TMistoDlg(QWidget* parent) : TForm(parent)
{
    setWindowTitle("MistoDlg");
    setFixedSize(410, 257);

    // Children of a group box are placed relative to it: VyskaEdit at (104, 20) in a box at (8, 8)
    // appears at (112, 28) on the form.
    ObrazekGB = new QGroupBox("Obrazek", this);
    ObrazekGB->setGeometry(8, 8, 193, 209);
    Label1 = new TLabel("Vyska obrysu:", ObrazekGB);
    Label1->setGeometry(8, 24, 88, 16);
    VyskaEdit = new TEdit(ObrazekGB);
    VyskaEdit->setGeometry(104, 20, 81, 21);
    Label2 = new TLabel("Sirka obrysu:", ObrazekGB);
    Label2->setGeometry(8, 52, 88, 16);
    SirkaEdit = new TEdit(ObrazekGB);
    SirkaEdit->setGeometry(104, 48, 81, 21);
    Label5 = new TLabel("Typ obrazku:", ObrazekGB);
    Label5->setGeometry(8, 80, 88, 16);
    ObrazekLB = new TListBox(ObrazekGB);
    ObrazekLB->setGeometry(104, 76, 81, 40);
    // The row number is the choice: row 0 gives a town, row 1 a tower. The order has to match what
    // the caller makes of it.
    ObrazekLB->addItems({"Mesto", "Vez"});
    BarvaBtn = new QPushButton("Barva vyplne >>>", ObrazekGB);
    BarvaBtn->setGeometry(8, 128, 129, 25);
    ColorShape = new TShape(ObrazekGB);
    ColorShape->setGeometry(144, 128, 41, 25);
    PopisekCheckBox = new QCheckBox("Ma popisek", ObrazekGB);
    PopisekCheckBox->setGeometry(8, 180, 177, 17);

    PopisekGB = new QGroupBox("Popisek", this);
    PopisekGB->setGeometry(209, 8, 193, 209);
    // Disabling the group box disables all the label controls inside it.
    PopisekGB->setEnabled(false);
    Label3 = new TLabel("Popisek:", PopisekGB);
    Label3->setGeometry(8, 20, 177, 16);
    PopisekEdit = new TEdit(PopisekGB);
    PopisekEdit->setGeometry(8, 36, 177, 21);
    Label4 = new TLabel("Mezera mezi popiskem a obrazkem:", PopisekGB);
    Label4->setWordWrap(true);
    Label4->setGeometry(8, 60, 177, 30);
    MezeraEdit = new TEdit(PopisekGB);
    MezeraEdit->setGeometry(8, 90, 65, 21);
    // The position is read by index, so these texts must keep their order.
    PopisekRG = new TRadioGroup("Poloha popisku", {"Popisek vlevo", "Popisek vpravo", "Popisek nad", "Popisek pod"},
                                PopisekGB);
    PopisekRG->setGeometry(8, 116, 177, 86);

    OkBtn = new TBitBtn(bkOK, this);
    OkBtn->setGeometry(121, 225, 75, 25);
    CancelBtn = new TBitBtn(bkCancel, this);
    CancelBtn->setGeometry(213, 225, 75, 25);

    ColorDlg.Parent = this;

    QWidget* order[] = {OkBtn,
                        CancelBtn,
                        VyskaEdit,
                        SirkaEdit,
                        ObrazekLB,
                        BarvaBtn,
                        PopisekCheckBox,
                        PopisekEdit,
                        MezeraEdit,
                        PopisekRG->Button(0),
                        PopisekRG->Button(1),
                        PopisekRG->Button(2),
                        PopisekRG->Button(3)};
    // Starts at 1 because each step links a control to the one before it; 13 controls give 12
    // links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    SetActiveControl(OkBtn);

    // Unlike clicked, toggled also comes when the program changes the tick, so the group follows
    // setChecked as well.
    connect(PopisekCheckBox, &QCheckBox::toggled, this, Handler([this](bool) { PopisekCheckBoxClick(); }));
    connect(BarvaBtn, &QPushButton::clicked, this, Handler([this](bool) { BarvaBtnClick(); }));
    connect(OkBtn, &QPushButton::clicked, this, Handler([this](bool) { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Handler([this](bool) { CancelBtnClick(); }));

    // The form starts out with the same values as every showing.
    FormActivate();
}

void TMistoDlg::FormActivate()
{
    VyskaEdit->setText("20");
    SirkaEdit->setText("20");
    PopisekCheckBox->setChecked(false);
    // Set directly too, since setChecked raises no signal when the box is already unticked.
    PopisekGB->setEnabled(false);
    PopisekEdit->setText("Popisek");
    MezeraEdit->setText("5");
    PopisekRG->SetItemIndex(1);
    ObrazekLB->setCurrentRow(0);
    ColorDlg.Color = clBlack;
    ColorShape->SetBrushColor(ColorDlg.Color);
}

// Only the group's enabled state changes. Its texts stay, so a reader has to look at the tick
// before using them.
void TMistoDlg::PopisekCheckBoxClick() { PopisekGB->setEnabled(PopisekCheckBox->isChecked()); }

void TMistoDlg::BarvaBtnClick()
{
    if (ColorDlg.Execute())
        ColorShape->SetBrushColor(ColorDlg.Color);
}

void TMistoDlg::OkBtnClick() { SetModalResult(mrOk); }

void TMistoDlg::CancelBtnClick() { SetModalResult(mrCancel); }
