/*
 * Runs the colour chooser, or a test's answer in its place.
 */
#include "forms/color_dialog.h"

#include <QColorDialog>

bool TColorDialog::Execute()
{
    if (ExecuteAnswer)
        return ExecuteAnswer(*this);
    const QColor chosen = QColorDialog::getColor(ColorToQColor(Color), Parent);
    // Cancelling yields an invalid colour, so Color stays.
    if (!chosen.isValid())
        return false;
    Color = QColorToColor(chosen);
    return true;
}
