#pragma once

#include <QListWidget>

// A list with exactly one selected item once one has been chosen: a click, a key or a drag moves
// the selection, and no modifier key takes it away. The selected item is the current one.
class TListBox : public QListWidget {
public:
    explicit TListBox(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};
