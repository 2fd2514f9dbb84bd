#include "forms/save_picture_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

TEST(SavePictureDialog, FilterBecomesTheToolkitsSyntax)
{
    EXPECT_EQ(TSavePictureDialog::QtFilter("Bitmaps (*.bmp)|*.bmp"), "Bitmaps (*.bmp)");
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
    const QDateTime written = QFileInfo(file).lastModified();

    QString date, size;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const auto* view = dialog->findChild<QTreeView*>("treeView");
        if (view) {
            QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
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
    EXPECT_EQ(size, "1,50 KiB");
}

} // namespace
