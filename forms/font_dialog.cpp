/*
 * Font goes to Qt's dialog and comes back only on confirmation; cancelling there leaves it
 * untouched.
 */
#include "forms/font_dialog.h"

#include <QFontDialog>

bool TFontDialog::Execute()
{
    if (ExecuteAnswer)
        return ExecuteAnswer(*this);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, Font.ToQFont(), Parent);
    if (!ok)
        return false;
    Font.AssignQFont(chosen);
    return true;
}
