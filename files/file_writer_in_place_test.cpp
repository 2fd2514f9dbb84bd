#include "files/file_writer.h"
#include "graphics/bitmap.h"
#include "test_support/file_writer_fixture.h"
#include "test_support/same_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

qint64 size_of(const QString& path) { return QFileInfo(path).size(); }

// Written over in place, a larger old file keeps nothing of its tail, whether nothing could be
// made beside it or the new file could not replace it.
TEST(FileWriterInPlace, ASmallerPictureOverALargerFileLeavesOnlyTheNewPicture)
{
    TBitmap picture;
    picture.SetWidth(300);
    picture.SetHeight(200);
    picture.GetCanvas()->Brush->Color = 0x00336699;
    picture.GetCanvas()->FillRect(TRect(10, 10, 200, 100));
    QTemporaryDir reference;
    picture.SaveToFile(FromQString(reference.filePath("vzor.bmp")));
    const QByteArray new_bytes = read_all(reference.filePath("vzor.bmp"));
    const struct {
        const char* what;
        void (*refuse)();
    } cases[] = {
        {"nothing can be made beside it", [] { RefusingFileSystem::unnamed = RefusingFileSystem::create = EACCES; }},
        {"the rename is refused", [] { RefusingFileSystem::rename = EPERM; }},
        {"the rename is refused without unnamed files",
         [] { RefusingFileSystem::rename = EPERM, RefusingFileSystem::unnamed = EOPNOTSUPP; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temp;
        const QString path = temp.filePath("mapa.bmp");
        write_all(path, QByteArray(10 << 20, 'o'));
        ::chmod(QFile::encodeName(path).constData(), 0640);
        RefusingFileSystem::Reset();
        c.refuse();
        picture.SaveToFile(FromQString(path), RefusingFileSystem::Table());
        RefusingFileSystem::Reset();
        EXPECT_TRUE(same_bytes(read_all(path), new_bytes));
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(temp.path()), std::set<std::string>{"mapa.bmp"});
    }
}

// Room made for a save that then writes nothing is given back: the old file keeps its size and
// its bytes.
TEST(FileWriterInPlace, AWriterDestroyedAfterItsReserveBeforeAnyWriteLeavesTheOldFile)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("mapa.bmp");
    const QByteArray old = "old picture " + QByteArray(10000, 'o');
    write_all(path, old);
    RefusingFileSystem::Reset();
    RefusingFileSystem::unnamed = RefusingFileSystem::create = EACCES;
    {
        TFileWriter file(FromQString(path), RefusingFileSystem::Table());
        file.Reserve(5 << 20);
        EXPECT_EQ(size_of(path), 5 << 20) << "no room was made in place";
    }
    RefusingFileSystem::Reset();
    EXPECT_EQ(read_all(path), old);
    EXPECT_EQ(entries(temp.path()), std::set<std::string>{"mapa.bmp"});
}

} // namespace
