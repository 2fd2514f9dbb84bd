#pragma once

#include "forms/color_dialog.h"
#include "forms/form.h"
#include "forms/shape.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// Runs of the colour chooser behind a dialog's BarvaBtn, and what the dialog must then hold:
// the chooser opens with the last confirmed colour, and only a confirmed run changes the colour
// and its sample.
struct ChooserRun {
    bool confirm;
    TColor colour;
};

struct ChooserCase {
    const char* name;
    std::vector<ChooserRun> runs;
    std::vector<TColor> preselected;
    TColor result;
};

inline const ChooserCase kChooserCases[] = {
    {"not run", {}, {}, clBlack},
    {"red confirmed", {{true, clRed}}, {clBlack}, clRed},
    {"red confirmed, then green cancelled", {{true, clRed}, {false, clGreen}}, {clBlack, clRed}, clRed},
    {"cancelled", {{false, clRed}}, {clBlack}, clBlack},
    {"red, then blue confirmed", {{true, clRed}, {true, clBlue}}, {clBlack, clRed}, clBlue},
};

// dlg has BarvaBtn, ColorShape, ColorDlg and OkBtn; show(user) shows it modally and lets user act.
template <class Dlg, class Show>
void ExpectFillColourFollowsTheChooser(Dlg& dlg, Show show)
{
    for (const auto& c : kChooserCases) {
        SCOPED_TRACE(c.name);
        std::vector<TColor> preselected;
        std::size_t run = 0;
        TColorDialog::ExecuteAnswer = [&](TColorDialog& chooser) {
            preselected.push_back(chooser.Color);
            const ChooserRun& r = c.runs.at(run++);
            if (r.confirm)
                chooser.Color = r.colour;
            return r.confirm;
        };
        TColor shape = 0;
        const int result = show([&](Dlg& d) {
            for (std::size_t i = 0; i < c.runs.size(); ++i)
                QTest::mouseClick(d.BarvaBtn, Qt::LeftButton);
            shape = d.ColorShape->Brush().Color;
            QTest::mouseClick(d.OkBtn, Qt::LeftButton);
        });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(preselected, c.preselected);
        EXPECT_EQ(dlg.ColorDlg.Color, c.result);
        EXPECT_EQ(shape, c.result);
    }
    TColorDialog::ExecuteAnswer = nullptr;
}
