#pragma once

#include "forms/edit.h"
#include "forms/form.h"
#include "graphics/font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

// The form has the form font ("MS Sans Serif", 11 pixels, shown in the installed sans serif as
// the desktop renders text) and every control in it has the same; `own_font` is a control that a
// dialog gives a font of its own.
inline void ExpectEveryControlHasTheFormFont(const TForm& form, const QWidget* own_font = nullptr)
{
    const QFont form_font = form.font();
    EXPECT_EQ(form_font, TForm::ScreenFont(TFont()));
    // Smoothed and hinted as the desktop sets it, unlike the same font on the map's picture.
    EXPECT_FALSE(form_font.styleStrategy() & QFont::NoAntialias);
    EXPECT_EQ(form_font.hintingPreference(), QFont::PreferDefaultHinting);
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

// No two controls side by side overlap (a frame drawn around others aside), and every caption,
// button text and check or radio item fits the width it is given, in the installed font.
inline void ExpectRoomForEveryText(const TForm& form)
{
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        const std::string name = control->metaObject()->className();
        const QFontMetrics metrics = control->fontMetrics();
        if (auto* label = qobject_cast<const QLabel*>(control); label && !label->wordWrap()) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        } else if (auto* push = qobject_cast<const QPushButton*>(control)) {
            // Room for the button's bevel and a pixel of air on either side.
            EXPECT_LE(metrics.horizontalAdvance(push->text()) + 8, push->width()) << push->text().toStdString();
        } else if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
            const auto* item = static_cast<const QAbstractButton*>(control);
            EXPECT_LE(item->sizeHint().width(), item->width()) << item->text().toStdString();
        }
        // The controls the form places; the parts inside a control are the toolkit's.
        const QWidget* parent = control->parentWidget();
        if (!parent || control->isWindow() || (parent != &form && !qobject_cast<const QGroupBox*>(parent)))
            continue;
        for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const auto is_bevel = [](const QWidget* w) { return w->metaObject() == &QFrame::staticMetaObject; };
            if (sibling == control || sibling->isWindow() || is_bevel(sibling) || is_bevel(control))
                continue;
            EXPECT_FALSE(control->geometry().intersects(sibling->geometry()))
                << name << " " << sibling->metaObject()->className();
        }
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
