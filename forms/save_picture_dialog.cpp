#include "forms/save_picture_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

bool TSavePictureDialog::Execute()
{
    if (ExecuteAnswer) {
        if (!ExecuteAnswer(*this))
            return false;
    } else {
        QFileDialog dialog(Parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QtFilter(Filter));
        dialog.setDefaultSuffix(ToQString(DefaultExt));
        if (!FileName.empty())
            dialog.selectFile(ToQString(FileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        FileName = FromQString(dialog.selectedFiles().constFirst());
    }
    add_default_ext();
    return true;
}

void TSavePictureDialog::add_default_ext()
{
    if (!DefaultExt.empty() && !FileName.empty() && QFileInfo(ToQString(FileName)).suffix().isEmpty())
        FileName += "." + DefaultExt;
}

QString TSavePictureDialog::QtFilter(const String& filter)
{
    const QStringList parts = ToQString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        const QString patterns = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        filters << (description.endsWith(patterns) ? description : description + " " + patterns);
    }
    return filters.join(";;");
}
