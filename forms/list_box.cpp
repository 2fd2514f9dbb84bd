#include "forms/list_box.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index, const QEvent*) const
{
    // Ctrl+click and Ctrl+Space would deselect, Ctrl+arrows move the current item alone; a press
    // beside the items changes nothing.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}
