#pragma once

#include "platform/text.h"

#include <QGroupBox>
#include <QList>
#include <initializer_list>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons in one column; ItemIndex is the checked one, -1 for none.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const String& caption, std::initializer_list<String> items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(index); }

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};
