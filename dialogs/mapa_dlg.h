#pragma once

#include "forms/bit_btn.h"
#include "forms/edit.h"
#include "forms/form.h"

class QFrame;
class TImage;
class TLabel;

// Collects a new map's rows, columns and hex height, and previews one hex of that height.
// Only the hex height is checked: a text that is not one to three digits is answered with one
// warning and replaced by the default. Every showing starts from the defaults.
class TMapaDlg : public TForm {
public:
    explicit TMapaDlg(QWidget* parent = nullptr);

    QFrame* Bevel;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TImage* Image;
    TEdit* HexEdit;
    TEdit* VyskaEdit;
    TEdit* SirkaEdit;
    TBitBtn* OKBtn;
    TBitBtn* CancelBtn;

    void FormCreate();
    void FormActivate() override;
    void FormDeactivate() override;
    void HexEditChange();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void kresli_nahled(int vyska);
};

extern TMapaDlg* MapaDlg;
