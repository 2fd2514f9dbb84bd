#pragma once

#include "graphics/font.h"

#include <functional>

class QWidget;

// The font chooser: a current font, offered preselected and replaced when the user confirms.
// The chooser picks face, size and style; the font's colour stays as it was set.
class TFontDialog {
public:
    TFont Font;
    QWidget* Parent = nullptr;

    bool Execute();

    // A test sets this to play the user: it may change Font and returns whether to confirm.
    static inline std::function<bool(TFontDialog&)> ExecuteAnswer;
};
