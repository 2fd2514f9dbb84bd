#include "forms/radio_group.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const String& caption, std::initializer_list<String> items, QWidget* parent)
    : QGroupBox(ToQString(caption), parent), group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    int id = 0;
    for (const String& item : items) {
        auto* button = new QRadioButton(ToQString(item), this);
        // The items share the group's height evenly, each centred in its share.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        group_->addButton(button, id++);
        layout->addWidget(button);
        buttons_.append(button);
        button->installEventFilter(this);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool) { set_tab_stop(); });
    set_tab_stop();
}

// The group is one stop in the tab order, at its checked button; the arrow keys then move the
// choice from there.
void TRadioGroup::set_tab_stop()
{
    QAbstractButton* stop = group_->checkedButton();
    if (!stop && !buttons_.isEmpty())
        stop = buttons_.first();
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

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

// Down and Right choose the next item, Up and Left the one before, round from the last to the
// first; the focus goes with the choice.
bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
        : key == Qt::Key_Up || key == Qt::Key_Left               ? -1
                                                                 : 0;
    const int from = static_cast<int>(buttons_.indexOf(watched));
    if (step == 0 || from < 0)
        return QGroupBox::eventFilter(watched, event);
    for (int i = 1; i < Count(); ++i) {
        QRadioButton* next = buttons_.at((from + step * i + Count()) % Count());
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            next->click();
            break;
        }
    }
    return true;
}
