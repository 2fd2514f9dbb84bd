#pragma once

#include "forms/bit_btn.h"
#include "forms/color_dialog.h"
#include "forms/form.h"

class QFrame;
class QPushButton;
class TShape;

// Chooses the fill colour of one hex. Every showing starts from black, not from the hex's colour.
class THexDlg : public TForm {
public:
    explicit THexDlg(QWidget* parent = nullptr);

    QFrame* Bevel1;
    TBitBtn* OkBtn;
    TBitBtn* CancelBtn;
    // Its current colour is the dialog's result; ColorShape only shows a copy.
    TColorDialog ColorDlg;
    QPushButton* BarvaBtn;
    TShape* ColorShape;

    void FormActivate() override;
    void BarvaBtnClick();
    void OkBtnClick();
    void CancelBtnClick();
};

extern THexDlg* HexDlg;
