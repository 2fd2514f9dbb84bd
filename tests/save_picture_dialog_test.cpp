/*
 * Exercises the save dialog in two ways. With ExecuteAnswer set, a function plays the user and the
 * handling of the name is checked; without it Execute() opens a real QFileDialog and blocks, so a
 * timer started beforehand acts from inside its event loop and closes it. The answer hooks and the
 * default locale are process-wide, and the tests that set them put them back.
 */
#include "forms/save_picture_dialog.h"

#include "forms/application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(SavePictureDialog, FilterBecomesTheToolkitsSyntax)
{
    // The pattern already stands in the label, so it is not appended a second time.
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps (*.bmp)|*.bmp"), "Bitmaps (*.bmp)");
    // Labels and patterns alternate between the bars; semicolons within a pattern become spaces
    // and the pairs are joined by two semicolons.
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps|*.bmp|Pictures|*.bmp;*.png"),
              "Bitmaps (*.bmp);;Pictures (*.bmp *.png)");
}

TEST(SavePictureDialog, NameWithoutAnExtensionGetsTheDefaultOne)
{
    struct Case {
        const char* typed;
        // What the user's answer returns. The last row is cancelled, so its name stays as typed,
        // without an extension.
        bool confirmed;
        const char* name;
    };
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
        // Captures the row by reference, which holds because Execute() runs in the same pass.
        TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
            d.FileName = c.typed;
            return c.confirmed;
        };
        EXPECT_EQ(dialog.Execute(), c.confirmed);
        EXPECT_EQ(dialog.FileName, c.name);
    }
    // The hook is static; left set, it would answer for the later tests that need the real dialog.
    TSavePictureDialog::ExecuteAnswer = nullptr;
}

// As start-up sets it when Qt's Czech texts are there; the system's locale stays as it is.
TEST(SavePictureDialog, FileListWritesDatesAndSizesInTheDefaultLocale)
{
    // A default-constructed QLocale takes on the current default, which is put back below.
    const QLocale before;
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QLocale::setDefault(czech);
    QTemporaryDir dir;
    QFile file(dir.filePath("mapa.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1536 bytes are 1.5 KiB, a size with a fraction, so the decimal comma shows.
    file.write(QByteArray(1536, 'x'));
    file.close();
    // Read back from the disk after closing, as the list shows the file system's time.
    const QDateTime written = QFileInfo(file).lastModified();

    QString date, size;
    // Fires once the event loop runs, which here happens inside Execute(). The captured strings
    // are still alive then, as Execute() has not returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const auto* view = dialog->findChild<QTreeView*>("treeView");
        if (view) {
            QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            // QFileSystemModel reads the folder in another thread, so rows arrive late; this keeps
            // events running for up to five seconds. Without rows both strings stay empty and the
            // checks fail.
            const bool listed = QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 5000);
            for (int row = 0; listed && row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == "mapa.bmp") {
                    // In QFileSystemModel column 1 holds the size and column 3 the date of change.
                    size = model->index(row, 1, root).data().toString();
                    date = model->index(row, 3, root).data().toString();
                }
        }
        // Stands outside the branch on the view, so the dialog closes even when no list was found
        // and Execute() can return.
        dialog->reject();
    });
    TSavePictureDialog dialog;
    dialog.Filter = "Bitmaps (*.bmp)|*.bmp";
    dialog.FileName = FromQString(file.fileName());
    EXPECT_FALSE(dialog.Execute());
    QLocale::setDefault(before);

    EXPECT_EQ(date, czech.toString(written, QLocale::ShortFormat));
    EXPECT_EQ(size, czech.formattedDataSize(1536));
    EXPECT_EQ(size, "1,50 KiB");
}

// Plays the user of the real dialog once it is shown; the dialog that is then modal is handed
// to act.
void when_shown(int milliseconds, std::function<void(QFileDialog*)> act)
{
    // The action is copied into the timer's lambda, because when_shown() returns before the timer
    // fires.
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
    // Makes sure the content alone says PNG; otherwise a list that reads files and one that goes
    // by names could show the same type.
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile(path).name(), "image/png");

    TSavePictureDialog dialog;
    dialog.FileName = FromQString(dir.filePath("mapa.bmp"));
    QString type;
    // The long delay leaves the model time to list the folder and settle the file's type.
    when_shown(1500, [&](QFileDialog* shown) {
        auto* model = shown->findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        type = model->type(model->index(path));
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    // MatchExtension judges by the name alone, and "obrazek" has no extension.
    EXPECT_EQ(type.toStdString(),
              QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment().toStdString());
}

// A new name longer than the folder takes is refused with a word, and the dialog stays open for
// another name.
TEST(SavePictureDialog, NameTooLongSaysSo)
{
    QTemporaryDir dir;
    std::vector<std::string> said;
    // Answers the message box at once, so it does not block inside accept(), and keeps its text.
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
        // 252 letters and ".bmp" make 256 characters, one more than the usual limit of 255 for a
        // file name; 251 letters below just fit.
        typed->setText(QString(252, 'n') + ".bmp");
        // QFileDialog declares accept() protected, so it is called through QDialog; being virtual,
        // it still runs the dialog's own version.
        static_cast<QDialog*>(shown)->accept();
        // Has to be read before the second accept(), which closes the dialog.
        still_open = shown->isVisible();
        typed->setText(QString(251, 'n') + ".bmp");
        static_cast<QDialog*>(shown)->accept();
    });
    EXPECT_TRUE(dialog.Execute());
    TApplication::MessageBoxAnswer = nullptr;
    EXPECT_TRUE(still_open);
    // A single message shows that the name of 255 characters was accepted without one.
    EXPECT_EQ(said, std::vector<std::string>{"Nazev souboru je prilis dlouhy"});
    EXPECT_EQ(dialog.FileName, FromQString(dir.filePath(QString(251, 'n') + ".bmp")));
}

} // namespace
