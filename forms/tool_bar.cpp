/*
 * Builds one style sheet from the palette as it is at construction. The transparent border holds
 * the place of the coloured one, so a button keeps its size under the pointer; the checked rule
 * stands last to win over hover.
 */
#include "forms/tool_bar.h"

#include <QPalette>

TToolBar::TToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent)
{
    const QPalette colours = palette();
    const QString light = colours.color(QPalette::Light).name();
    const QString dark = colours.color(QPalette::Dark).name();
    // Divides the brightness by 1.2, so 240 becomes 200.
    const QString down = colours.color(QPalette::Button).darker(120).name();
    // Borders given as top, right, bottom, left.
    setStyleSheet(QString("QToolButton { border: 1px solid transparent; background: transparent; }"
                          "QToolButton:hover { border-color: %1 %2 %2 %1; }"
                          "QToolButton:checked, QToolButton:pressed { border-color: %2 %1 %1 %2; background: %3; }")
                      .arg(light, dark, down));
}
