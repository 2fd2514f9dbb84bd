#pragma once

#include <QLineEdit>

class QFocusEvent;

// A one-line edit. It selects its whole text whenever it gains the focus other than by a mouse
// click (by Tab, when its form is activated or first shown), so typing into a freshly entered
// field replaces what it held.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
};
