#pragma once

#include "platform/color_dialog.h"
#include "platform/form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TLabel;
class TRadioGroup;
class TShape;

// Collects a place: its box size, town or tower, fill colour and an optional label with its gap
// and side. Every showing starts from the defaults; the caller converts the numbers itself.
class TMistoDlg : public TForm {
public:
    explicit TMistoDlg(QWidget* parent = nullptr);

    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QGroupBox* ObrazekGB;
    TLabel* Label1;
    TLabel* Label2;
    QLineEdit* VyskaEdit;
    QLineEdit* SirkaEdit;
    QGroupBox* PopisekGB;
    QCheckBox* PopisekCheckBox;
    TLabel* Label3;
    QLineEdit* PopisekEdit;
    TLabel* Label4;
    QLineEdit* MezeraEdit;
    TRadioGroup* PopisekRG;
    TLabel* Label5;
    QListWidget* ObrazekLB;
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
