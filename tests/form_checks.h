#pragma once

#include "platform/edit.h"
#include "platform/font.h"
#include "platform/form.h"

#include <QApplication>
#include <QFontInfo>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

// The form has the form font ("MS Sans Serif", 11 pixels, shown in the installed sans serif) and
// every control in it has the same; `own_font` is a control that a dialog gives a font of its own.
inline void ExpectEveryControlHasTheFormFont(const TForm& form, const QWidget* own_font = nullptr)
{
    const QFont form_font = form.font();
    EXPECT_EQ(form_font, TFont().ToQFont());
    EXPECT_EQ(form_font.families().value(0), "MS Sans Serif");
    EXPECT_EQ(QFontInfo(form_font).pixelSize(), 11);
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        if (control == own_font || (own_font && own_font->isAncestorOf(control)))
            continue;
        const std::string name = control->metaObject()->className() + (" " + control->objectName().toStdString());
        SCOPED_TRACE(name);
        EXPECT_EQ(control->font(), form_font);
        EXPECT_EQ(QFontInfo(control->font()).family(), QFontInfo(form_font).family());
    }
}

// With a form on screen, presses Tab from the focused control once round the whole tab order:
// every edit it reaches has its whole text selected, and a digit typed there replaces that text.
// Returns the edits reached.
inline QSet<TEdit*> TabRoundTheForm()
{
    QSet<TEdit*> reached;
    QWidget* const start = QApplication::focusWidget();
    EXPECT_NE(start, nullptr);
    if (!start)
        return reached;
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* const focus = QApplication::focusWidget();
        if (auto* edit = dynamic_cast<TEdit*>(focus)) {
            SCOPED_TRACE("edit holding \"" + edit->text().toStdString() + "\"");
            EXPECT_FALSE(edit->text().isEmpty());
            EXPECT_EQ(edit->selectedText(), edit->text());
            QTest::keyClicks(edit, "7");
            EXPECT_EQ(edit->text(), "7");
            reached.insert(edit);
        }
        if (focus == start)
            break;
    }
    EXPECT_EQ(QApplication::focusWidget(), start) << "Tab did not come round again";
    return reached;
}
