#include "files/file_writer.h"
#include "graphics/bitmap.h"
#include "test_support/file_writer_fixture.h"
#include "test_support/same_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <grp.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Without a writable folder the old file itself is overwritten, so a kill in the middle leaves
// the start of the new picture over the old one: that cannot be made atomic. It is never cut
// short, though: the name keeps at least the old file's length from the first byte written on.
TEST(FileWriterInPlace, AKillMidwayCanMixThePicturesButNeverShortensTheFile)
{
    TBitmap pictures[2];
    pictures[0].SetHeight(300);
    pictures[0].SetWidth(400);
    pictures[1].SetHeight(1500);
    pictures[1].SetWidth(2000);
    pictures[1].GetCanvas()->Brush->Color = clRed;
    pictures[1].GetCanvas()->FillRect(TRect(0, 0, 2000, 1500));
    QTemporaryDir temp;
    ::chmod(QFile::encodeName(temp.path()).constData(), 0777);
    const QString target = temp.filePath("mapa.bmp");
    QByteArray bytes[2];
    for (int i = 1; i >= 0; --i) {
        pictures[i].SaveToFile(FromQString(target));
        bytes[i] = read_all(target);
    }
    ::chmod(QFile::encodeName(target).constData(), 0666);
    ::chmod(QFile::encodeName(temp.path()).constData(), 0555);

    const auto save_in_child = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(2);
            try {
                pictures[1].SaveToFile(FromQString(target));
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return pid;
    };
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, 20'000);
    int mixed = 0;
    for (int i = 0; i < 20; ++i) {
        write_all(target, bytes[0]);
        const pid_t pid = save_in_child();
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the save itself failed";
        const QByteArray now = read_all(target);
        if (now == bytes[0] || now == bytes[1])
            continue;
        ++mixed;
        ASSERT_EQ(now.size(), bytes[1].size()) << "kill " << i;
        qsizetype same = 0;
        while (same < now.size() && now[same] == bytes[1][same])
            ++same;
        // Past what was written lies the old file, then the room made for the rest.
        for (qsizetype k = same; k < now.size(); ++k)
            ASSERT_EQ(now[k], k < bytes[0].size() ? bytes[0][k] : '\0') << "kill " << i << " at byte " << k;
        EXPECT_EQ(entries(temp.path()), std::set<std::string>{"mapa.bmp"});
    }
    ::chmod(QFile::encodeName(temp.path()).constData(), 0777);
    RecordProperty("kills_leaving_a_mixed_file", mixed);
}

} // namespace
