#pragma once

#include "forms/bit_btn.h"
#include "forms/color_dialog.h"
#include "forms/edit.h"
#include "forms/font_dialog.h"
#include "forms/form.h"

class QCheckBox;
class QFrame;
class QPushButton;
class TLabel;
class TShape;

// Collects a text label: its text, font, font colour and background colour, with a live sample.
// Every showing resets text and colours; the font chosen last is kept.
class TPopisekDlg : public TForm {
public:
    explicit TPopisekDlg(QWidget* parent = nullptr);

    QFrame* Bevel1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TLabel* Label1;
    TFontDialog FontDlg;
    QPushButton* FontBtn;
    TLabel* Label2;
    TEdit* PopisekEdit;
    QPushButton* BarvaFontuBtn;
    QPushButton* BarvaVyplnBtn;
    TColorDialog VyplnColorDlg;
    TColorDialog FontColorDlg;
    TShape* FontShape;
    TShape* VyplnShape;
    QCheckBox* FontCB;

    void FormActivate() override;
    void PopisekEditChange();
    void BarvaFontuBtnClick();
    void BarvaVyplnBtnClick();
    void FontBtnClick();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TPopisekDlg* PopisekDlg;
