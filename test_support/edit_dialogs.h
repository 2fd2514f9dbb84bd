#pragma once

#include "dialogs/dotazy_dialogu.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "forms/color_dialog.h"
#include "forms/form.h"

#include <gtest/gtest.h>

// For tests of map edits: the place and hex colour dialogs exist and answer the model's
// questions, and whatever a test answered for dialogs, colour choosers and message boxes is
// forgotten after it.
class EditDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!MistoDlg)
            MistoDlg = new TMistoDlg;
        if (!HexDlg)
            HexDlg = new THexDlg;
        TDotazyDialogu::Nastav();
    }

    void TearDown() override
    {
        TForm::ModalAnswer = nullptr;
        TApplication::MessageBoxAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
    }
};
