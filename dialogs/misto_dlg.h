#pragma once

#include "forms/bit_btn.h"
#include "forms/color_dialog.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/list_box.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class TLabel;
class TRadioGroup;
class TShape;

// Collects a place: its box size, town or tower, fill colour and an optional label with its gap
// and side. Every showing starts from the defaults; the caller converts the numbers itself.
class TMistoDlg : public TForm {
public:
    explicit TMistoDlg(QWidget* parent = nullptr);

    TBitBtn* CancelBtn;
    TBitBtn* OkBtn;
    QGroupBox* ObrazekGB;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* VyskaEdit;
    TEdit* SirkaEdit;
    QGroupBox* PopisekGB;
    QCheckBox* PopisekCheckBox;
    TLabel* Label3;
    TEdit* PopisekEdit;
    TLabel* Label4;
    TEdit* MezeraEdit;
    TRadioGroup* PopisekRG;
    TLabel* Label5;
    TListBox* ObrazekLB;
    QPushButton* BarvaBtn;
    TShape* ColorShape;
    // Its current colour is the place's fill colour; ColorShape only shows a copy.
    TColorDialog ColorDlg;

    void FormActivate() override;
    void PopisekCheckBoxClick();
    void BarvaBtnClick();
    void OkBtnClick();
    void CancelBtnClick();
};

extern TMistoDlg* MistoDlg;
