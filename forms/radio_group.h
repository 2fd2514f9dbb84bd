#pragma once

#include "base/text.h"

#include <QGroupBox>
#include <QList>

#include <initializer_list>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons in one column; ItemIndex is the checked one, -1 for none.
// Tab enters the group at the checked button and the arrow keys move the choice.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const String& caption, std::initializer_list<String> items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_tab_stop();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};
