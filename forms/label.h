#pragma once

#include "base/text.h"
#include "graphics/font.h"

#include <QLabel>

// A static text. It shows its form's font until it is given a font and colour of its own; its
// caption is always plain text, never markup.
class TLabel : public QLabel {
public:
    explicit TLabel(const String& caption, QWidget* parent = nullptr);

    String Caption() const { return FromQString(text()); }
    void SetCaption(const String& caption) { setText(ToQString(caption)); }

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

private:
    TFont font_;
};
