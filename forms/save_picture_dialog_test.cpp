/*
 * Checks the save dialog in two ways: through ExecuteAnswer, which skips the real dialog, and on
 * Qt's own dialog as it opens. For the second a timer is started before Execute(), fires in the
 * event loop where Execute() blocks, and its callback finds the active modal widget, reads it and
 * closes it so that Execute() can return. Results come back through locals captured by reference,
 * which outlive the blocking call. ExecuteAnswer, MessageBoxAnswer, the default locale and the
 * environment belong to the whole process, so the tests put them back for those that follow.
 */
#include "forms/save_picture_dialog.h"

#include "forms/application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMap>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SavePictureDialog, FilterBecomesTheToolkitsSyntax)
{
    // The description already ends in "(*.bmp)", so the pattern is not added a second time.
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps (*.bmp)|*.bmp"), "Bitmaps (*.bmp)");
    // Four parts make two pairs. Qt separates patterns by spaces and filters by ";;", so
    // "*.bmp;*.png" turns into "(*.bmp *.png)".
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps|*.bmp|Pictures|*.bmp;*.png"),
              "Bitmaps (*.bmp);;Pictures (*.bmp *.png)");
}

TEST(SavePictureDialog, NameWithoutAnExtensionGetsTheDefaultOne)
{
    struct Case {
        const char* typed;
        bool confirmed;
        const char* name;
    };
    // Only an empty suffix gets ".bmp"; another one, such as ".png", is kept. In the last case
    // Execute() returns before it adds the extension, so a cancelled name stays as typed.
    const Case cases[] = {
        {"/tmp/mapa", true, "/tmp/mapa.bmp"},
        {"/tmp/mapa.bmp", true, "/tmp/mapa.bmp"},
        {"/tmp/mapa.png", true, "/tmp/mapa.png"},
        {"/tmp/mapa", false, "/tmp/mapa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TSavePictureDialog dialog;
        dialog.DefaultExt = "bmp";
        TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
            d.FileName = c.typed;
            return c.confirmed;
        };
        EXPECT_EQ(dialog.Execute(), c.confirmed);
        EXPECT_EQ(dialog.FileName, c.name);
    }
    // The function is static and holds references to locals of the loop; left set, it would also
    // keep later tests from opening the real dialog.
    TSavePictureDialog::ExecuteAnswer = nullptr;
}

// As start-up sets it when Qt's Czech texts are there; the system's locale stays as it is.
TEST(SavePictureDialog, FileListWritesDatesAndSizesInTheDefaultLocale)
{
    const QLocale before;
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QLocale::setDefault(czech);
    QTemporaryDir dir;
    QFile file(dir.filePath("mapa.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();
    // Read after the file is closed, so that no later write can move the time the list is compared
    // with.
    const QDateTime written = QFileInfo(file).lastModified();

    QString date, size;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const auto* view = dialog->findChild<QTreeView*>("treeView");
        if (view) {
            // The view's model is the proxy that formats sizes and dates, so the texts are read as
            // the user sees them; the root index must come from this same view.
            QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            // The file system model lists a folder in the background, so the rows may come only
            // after the dialog is shown. The wait keeps handling events, for five seconds at the
            // longest.
            const bool listed = QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 5000);
            for (int row = 0; listed && row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == "mapa.bmp") {
                    size = model->index(row, 1, root).data().toString();
                    date = model->index(row, 3, root).data().toString();
                }
        }
        dialog->reject();
    });
    TSavePictureDialog dialog;
    dialog.Filter = "Bitmaps (*.bmp)|*.bmp";
    dialog.FileName = FromQString(file.fileName());
    EXPECT_FALSE(dialog.Execute());
    QLocale::setDefault(before);

    EXPECT_EQ(date, czech.toString(written, QLocale::ShortFormat));
    EXPECT_EQ(size, czech.formattedDataSize(1536));
    // 1536 bytes are 1.5 KiB, written with two decimals and the Czech comma. The literal holds the
    // result down even if both sides of the check above changed together.
    EXPECT_EQ(size, "1,50 KiB");
}

// Plays the user of the real dialog once it is shown; the dialog that is then modal is handed
// to act.
void when_shown(int milliseconds, std::function<void(QFileDialog*)> act)
{
    // The callback is copied into the timer, as this function returns long before it fires. It has
    // to close the dialog, or Execute() goes on waiting.
    QTimer::singleShot(milliseconds, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        act(dialog);
    });
}

// A listed file is never read: some, such as /proc/kmsg, block a read for ever, and Qt reads a
// file to tell its type. A picture without an extension therefore shows as what its name says.
TEST(SavePictureDialog, ListedFilesAreNeverReadToTellTheirType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("obrazek");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    file.close();
    // Makes sure the test can tell the two ways apart: read by its contents the file is a PNG,
    // while its name has no extension to say so.
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile(path).name(), "image/png");

    TSavePictureDialog dialog;
    dialog.FileName = FromQString(dir.filePath("mapa.bmp"));
    QString type;
    when_shown(1500, [&](QFileDialog* shown) {
        // Here the source model is asked, not the view's proxy, because only it can look up an
        // index by path and name a type.
        auto* model = shown->findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        type = model->type(model->index(path));
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(type.toStdString(),
              QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment().toStdString());
}

// A new name longer than the folder takes is refused with a word, and the dialog stays open for
// another name.
TEST(SavePictureDialog, NameTooLongSaysSo)
{
    QTemporaryDir dir;
    std::vector<std::string> said;
    TApplication::MessageBoxAnswer = [&](const String& text, const String&) {
        said.push_back(text);
        return IDOK;
    };
    TSavePictureDialog dialog;
    dialog.DefaultExt = "bmp";
    dialog.FileName = FromQString(dir.filePath("mapa.bmp"));
    bool still_open = false;
    when_shown(300, [&](QFileDialog* shown) {
        auto* typed = shown->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(typed);
        // 252 letters and ".bmp" make 256 bytes, one more than the 255 that common Linux file
        // systems allow in a name; the 251 letters below just fit.
        typed->setText(QString(252, 'n') + ".bmp");
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so it
        // still reaches the dialog's own check of the name.
        static_cast<QDialog*>(shown)->accept();
        still_open = shown->isVisible();
        typed->setText(QString(251, 'n') + ".bmp");
        static_cast<QDialog*>(shown)->accept();
    });
    EXPECT_TRUE(dialog.Execute());
    TApplication::MessageBoxAnswer = nullptr;
    EXPECT_TRUE(still_open);
    EXPECT_EQ(said, std::vector<std::string>{"Nazev souboru je prilis dlouhy"});
    EXPECT_EQ(dialog.FileName, FromQString(dir.filePath(QString(251, 'n') + ".bmp")));
}

// The list as the dialog shows it once it holds the rows expected; the dialog is then cancelled.
struct ShownList {
    // An unknown name gives an empty list, so a missing row shows up as a failed comparison.
    QStringList row(const QString& name) const { return rows.value(name); }
    QMap<QString, QStringList> rows;
    QList<int> widths;
    int room = 0;
    // The width the names of the places beside the list take, and the width they have.
    int places_needed = 0;
    int places_room = 0;
    QString folder;
};

// Opens the dialog, copies what it shows and cancels it, so the caller's FileName stays as it was.
// The font metrics handed out belong to a static holder and last until the next call. With rows
// left at 0 there is no wait for the listing.
ShownList list_shown(TSavePictureDialog& dialog, const QFontMetrics** metrics, int rows = 0)
{
    ShownList shown;
    static std::unique_ptr<QFontMetrics> held;
    when_shown(0, [&](QFileDialog* d) {
        auto* view = d->findChild<QTreeView*>("treeView");
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->model();
        // A timeout is reported, but the callback goes on to reject(), which ends Execute().
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) >= rows; }, 5000));
        QTest::qWait(50);
        shown.folder = d->directory().absolutePath();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            QStringList texts;
            for (int column = 0; column < 4; ++column)
                texts << model->index(row, column, view->rootIndex()).data().toString();
            shown.rows.insert(texts[0], texts);
        }
        for (int column = 0; column < view->header()->count(); ++column)
            shown.widths << view->header()->sectionSize(column);
        // The viewport leaves out the frame and the scroll bar, so columns that fit in it need no
        // sideways scrolling.
        shown.room = view->viewport()->width();
        if (auto* places = d->findChild<QListView*>("sidebar")) {
            shown.places_needed = places->sizeHintForColumn(0);
            shown.places_room = places->viewport()->width();
        }
        // Copied now because the view is gone once Execute() returns.
        held = std::make_unique<QFontMetrics>(view->font());
        d->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    *metrics = held.get();
    return shown;
}

// Qt's texts would say "Folder", in English, and cut the sizes and types short, and the name of
// a home folder beside the list.
TEST(SavePictureDialog, ListShowsEveryColumnWholeAndAFolderAsSlozka)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("mapy"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("kartograf"));
    const QByteArray home = qgetenv("HOME");
    // Qt takes the home folder from HOME, so the place beside the list bears this longer name.
    qputenv("HOME", QFile::encodeName(dir.filePath("kartograf")));
    QFile file(dir.filePath("obrazek.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 272884 bytes show as about 266.49 KiB, shorter than the 1023.98 KiB for which the column is
    // measured.
    file.write(QByteArray(266 * 1024 + 500, 'x'));
    file.close();
    TSavePictureDialog dialog;
    dialog.FileName = FromQString(dir.filePath("mapa.bmp"));
    const QFontMetrics* metrics = nullptr;
    // Three rows are the two folders and the picture; mapa.bmp is only a proposed name and is not
    // on the disk.
    const ShownList shown = list_shown(dialog, &metrics, 3);
    // Put back before the assertions, since a failed ASSERT leaves the test at once.
    qputenv("HOME", home);
    ASSERT_TRUE(metrics);
    ASSERT_EQ(shown.rows.size(), 3);
    EXPECT_EQ(shown.row("mapy").value(2), "Slozka");
    ASSERT_EQ(shown.widths.size(), 4);
    for (const QStringList& texts : shown.rows)
        for (int column = 1; column < 4; ++column)
            EXPECT_LT(metrics->horizontalAdvance(texts[column]), shown.widths[column] - 8)
                << texts[0].toStdString() << ": " << texts[column].toStdString();
    EXPECT_LE(shown.widths[0] + shown.widths[1] + shown.widths[2] + shown.widths[3], shown.room);
    EXPECT_GT(shown.places_needed, 0);
    EXPECT_LE(shown.places_needed, shown.places_room);
}

// Before any name is chosen, where the desktop keeps pictures, else the home folder; then the
// folder of the last name chosen in the run.
TEST(SavePictureDialog, OpensWhereTheUserKeepsPicturesThenInTheFolderOfTheLastName)
{
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir dir;
    qputenv("HOME", QFile::encodeName(dir.path()));
    // Qt looks for the user's own choice of picture folder under this path. An empty place makes
    // it fall back to Pictures in the home folder, whatever the machine's settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(".config")));
    const QFontMetrics* metrics = nullptr;
    TSavePictureDialog dialog;
    // Cancelling leaves FileName empty, so the same object can be asked again once Pictures
    // exists.
    const QString without = list_shown(dialog, &metrics).folder;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Pictures"));
    const QString with = list_shown(dialog, &metrics).folder;
    ASSERT_TRUE(QDir(dir.path()).mkdir("mapy"));
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        // The file need not exist: the folder is worked out from the name alone.
        d.FileName = FromQString(dir.filePath("mapy/prvni.bmp"));
        return true;
    };
    EXPECT_TRUE(dialog.Execute());
    TSavePictureDialog::ExecuteAnswer = nullptr;
    const QString after = list_shown(dialog, &metrics).folder;
    qputenv("HOME", home);
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again.
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);

    EXPECT_EQ(without, QDir(dir.path()).absolutePath());
    EXPECT_EQ(with, QDir(dir.filePath("Pictures")).absolutePath());
    EXPECT_EQ(after, QDir(dir.filePath("mapy")).absolutePath());
}

} // namespace
