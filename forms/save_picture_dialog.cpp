#include "forms/save_picture_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>

namespace {

// Qt's list of files writes sizes and dates in the system's locale, whatever the language of the
// dialog's texts; this one writes them in the default locale, which start-up makes the
// program's language.
class DefaultLocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            const QModelIndex file = mapToSource(index);
            if (index.column() == 1 && !files->isDir(file))
                return QLocale().formattedDataSize(files->size(file));
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

bool TSavePictureDialog::Execute()
{
    if (ExecuteAnswer) {
        if (!ExecuteAnswer(*this))
            return false;
    } else {
        QFileDialog dialog(Parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Only Qt's own dialog takes it; a desktop's dialog keeps the desktop's formats.
        dialog.setProxyModel(new DefaultLocaleFiles(&dialog));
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
