#include "forms/edit.h"

#include <QFocusEvent>

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click places the caret where it was clicked; closing a pop-up menu of the edit returns
    // to the selection the user had.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}
