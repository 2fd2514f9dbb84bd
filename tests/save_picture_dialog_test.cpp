#include "forms/save_picture_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(SavePictureDialog, FilterBecomesTheToolkitsSyntax)
{
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps (*.bmp)|*.bmp"), "Bitmaps (*.bmp)");
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps|*.bmp|Pictures|*.bmp;*.png"),
              "Bitmaps (*.bmp);;Pictures (*.bmp *.png)");
}

TEST(SavePictureDialog, NameWithoutAnExtensionGetsTheDefaultOne)
{
    struct Case {
        const char* typed;
        bool confirmed;
        const char* name;
    };
    const Case cases[] = {
        {"/tmp/mapa", true, "/tmp/mapa.bmp"},
        {"/tmp/mapa.bmp", true, "/tmp/mapa.bmp"},
        {"/tmp/mapa.png", true, "/tmp/mapa.png"},
        {"/tmp/mapa", false, "/tmp/mapa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TSavePictureDialog dialog;
        dialog.DefaultExt = "bmp";
        TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
            d.FileName = c.typed;
            return c.confirmed;
        };
        EXPECT_EQ(dialog.Execute(), c.confirmed);
        EXPECT_EQ(dialog.FileName, c.name);
    }
    TSavePictureDialog::ExecuteAnswer = nullptr;
}

} // namespace
