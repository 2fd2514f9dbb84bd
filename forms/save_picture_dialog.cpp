#include "forms/save_picture_dialog.h"

#include "files/file_system.h"
#include "forms/application.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <unistd.h>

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
    // Debian's Czech catalogue has no word for a folder or a drive.
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Disk");
        if (info.isDir())
            return QStringLiteral("Slozka");
        if (!info.exists())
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
        SaveDialog dialog(Parent, QString(), folder());
        dialog.setIconProvider(&icons);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Only Qt's own dialog takes it; a desktop's dialog keeps the desktop's formats.
        dialog.setProxyModel(new DefaultLocaleFiles(&dialog));
        dialog.setNameFilter(QtFilter(Filter));
        dialog.setDefaultSuffix(ToQString(DefaultExt));
        if (!FileName.empty())
            dialog.selectFile(ToQString(FileName));
        show_columns_whole(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        FileName = FromQString(dialog.selectedFiles().constFirst());
    }
    add_default_ext();
    return true;
}

// The folder of the last name chosen in the run; before any, where the user keeps pictures.
QString TSavePictureDialog::folder() const
{
    if (!FileName.empty())
        return QFileInfo(ToQString(FileName)).absolutePath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// Qt's dialog opens too small for its list's columns. Each is made as wide as the longest text
// it can show: a size below a thousand units, the types of a folder and of a picture, a date.
void TSavePictureDialog::show_columns_whole(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>("treeView");
    if (!list)
        return;
    const QFontMetrics metrics(list->font());
    const auto widest = [&](const QStringList& texts) {
        int w = 0;
        for (const QString& text : texts)
            w = std::max(w, metrics.horizontalAdvance(text));
        return w + 4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 16;
    };
    const QLocale locale;
    const QDateTime late(QDate(2000, 12, 28), QTime(23, 58));
    const QString bmp = QMimeDatabase().mimeTypeForName(QStringLiteral("image/bmp")).comment();
    QHeaderView* header = list->header();
    const int widths[]
        = {std::max(header->sectionSize(0), 200),
           widest({locale.formattedDataSize(1023 * 1024 + 1000),
                   header->model()->headerData(1, Qt::Horizontal).toString()}),
           widest({QStringLiteral("Slozka"), bmp, header->model()->headerData(2, Qt::Horizontal).toString()}),
           widest({locale.toString(late, QLocale::ShortFormat),
                   header->model()->headerData(3, Qt::Horizontal).toString()})};
    int total = 0;
    for (int column = 0; column < 4 && column < header->count(); ++column) {
        header->resizeSection(column, widths[column]);
        total += widths[column];
    }
    // Its parts are laid out only when it is shown; shown modal, as it will stay.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    const int wanted = total + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    // The places beside the list keep room for their names.
    auto* places = dialog.findChild<QListView*>("sidebar");
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    const int side
        = places ? std::max(places->width(), places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8) : 0;
    const int grow = std::max(wanted - list->width(), 0) + (places ? side - places->width() : 0);
    const QSize size(dialog.width() + grow, dialog.height() * 5 / 4);
    dialog.resize(size.boundedTo(dialog.screen()->availableGeometry().size()));
    // On a screen too narrow for both, the columns come first.
    if (places && splitter && splitter->count() == 2) {
        const int room = splitter->width() - splitter->handleWidth();
        const int kept = std::max(std::min(side, room - wanted), room / 8);
        splitter->setSizes({kept, room - kept});
    }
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
