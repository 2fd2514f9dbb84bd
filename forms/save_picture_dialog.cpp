#include "forms/save_picture_dialog.h"

#include "forms/application.h"
#include "graphics/file_system.h"

#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringList>

namespace {

// Qt's own provider reads a file to tell its type, and a file such as /proc/kmsg blocks
// that read for ever; a listed file's type and icon come from its name alone.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir() || !info.exists())
            return QFileIconProvider::icon(info);
        return QFileIconProvider::icon(QFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir() || !info.exists())
            return QFileIconProvider::type(info);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Qt's dialog stays open without a word when a new name is longer than the folder takes.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo info(files.constFirst());
            if (!info.exists() && !TFileSystem::NameFits(QFile::encodeName(info.absoluteFilePath()))) {
                Application->MessageBox("Nazev souboru je prilis dlouhy", Application->Title);
                return;
            }
        }
        QFileDialog::accept();
    }
};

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
        NameOnlyIconProvider icons;
        // Opened in the folder it is to show, so that no other is read before the provider is set.
        SaveDialog dialog(Parent, QString(), QFileInfo(ToQString(FileName)).absolutePath());
        dialog.setIconProvider(&icons);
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
