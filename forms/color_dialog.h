#pragma once

#include "base/color.h"

#include <functional>

class QWidget;

// The colour chooser: a current colour, offered preselected and replaced when the user confirms.
class TColorDialog {
public:
    TColor Color = clBlack;
    QWidget* Parent = nullptr;

    bool Execute();

    // A test sets this to play the user: it may change Color and returns whether to confirm.
    static inline std::function<bool(TColorDialog&)> ExecuteAnswer;
};
