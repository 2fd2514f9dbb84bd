/*
 * Keeps a label's caption plain text and applies its font in two steps, since a QFont has no
 * colour: setFont for the letters, the palette for the colour.
 */
#include "forms/label.h"

#include "forms/form.h"

#include <QPalette>

TLabel::TLabel(const String& caption, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(ToQString(caption));
}

void TLabel::SetFont(const TFont& font)
{
    font_.Assign(font);
    setFont(TForm::ScreenFont(font_));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ColorToQColor(font_.Color));
    setPalette(p);
}
