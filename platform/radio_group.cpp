/*
 * Lays out a column of radio buttons and converts between the checked button and its index. The
 * group's ids follow the order of buttons_, so the checked id doubles as an index into that list,
 * and -1 means nothing is checked.
 */
#include "platform/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const String& caption, std::initializer_list<String> items, QWidget* parent)
    : QGroupBox(ToQString(caption), parent), group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    int id = 0;
    for (const String& item : items) {
        auto* button = new QRadioButton(ToQString(item), this);
        group_->addButton(button, id++);
        layout->addWidget(button);
        buttons_.append(button);
    }
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

// An index outside the list, -1 included, clears the choice.
void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        buttons_.at(index)->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button go unless exclusivity is lifted.
    if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}
