/*
 * Builds four dialogs without showing them and checks the caption and default flag of their OK and
 * Cancel buttons.
 */
#include "forms/bit_btn.h"

#include "dialogs/hex_dlg.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "dialogs/popisek_dlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BitBtn, EveryDialogsStockButtonsSpeakCzechAndOnlyOkIsTheDefault)
{
    const auto mapa = std::make_unique<TMapaDlg>();
    const auto misto = std::make_unique<TMistoDlg>();
    const auto hex = std::make_unique<THexDlg>();
    const auto popisek = std::make_unique<TPopisekDlg>();
    struct Case {
        const char* dialog;
        const TBitBtn* ok;
        const TBitBtn* cancel;
    };
    // The dialogs name their buttons differently, so each row puts them in their roles: in
    // PopisekDlg, BitBtn1 is OK and BitBtn2 is Cancel.
    const Case cases[] = {
        {"MapaDlg", mapa->OKBtn, mapa->CancelBtn},
        {"MistoDlg", misto->OkBtn, misto->CancelBtn},
        {"HexDlg", hex->OkBtn, hex->CancelBtn},
        {"PopisekDlg", popisek->BitBtn1, popisek->BitBtn2},
    };
    for (const Case& c : cases) {
        // Names the dialog in a failure, since all rows share the same expectations.
        SCOPED_TRACE(c.dialog);
        EXPECT_EQ(c.ok->text(), "OK");
        EXPECT_TRUE(c.ok->isDefault());
        EXPECT_EQ(c.cancel->text(), "Zrusit");
        EXPECT_FALSE(c.cancel->isDefault());
    }
}

} // namespace
