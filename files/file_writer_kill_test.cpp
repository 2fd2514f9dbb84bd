#include "base/ein_out_error.h"
#include "files/file_writer.h"
#include "graphics/bitmap.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "test_support/file_writer_fixture.h"
#include "test_support/same_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <random>
#include <set>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool unnamed_files_work(const QString& dir)
{
    if (RefusingFileSystem::unnamed)
        return false;
    const int fd = ::open(QFile::encodeName(dir).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Starts a save in a child process, for the caller to wait for or to kill.
pid_t save_in_child(TBitmap& picture, const QString& target, int saves = 1)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            for (int i = 0; i < saves; ++i)
                picture.SaveToFile(FromQString(target), RefusingFileSystem::Table());
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return pid;
}

// The temporary files a killed save left beside mapa.bmp: at most the one of the last kill,
// since every save removes those before it. Each is named after the picture and, where files
// can be unnamed, holds a whole picture.
std::set<std::string> leftovers(const QTemporaryDir& temp, bool unnamed, const QByteArray (&whole)[2], int kill)
{
    std::set<std::string> left = entries(temp.path());
    left.erase("mapa.bmp");
    EXPECT_LE(left.size(), 1u) << "after kill " << kill;
    for (const std::string& name : left) {
        EXPECT_TRUE(name.starts_with("mapa.bmp.") && name.ends_with(".tmp")) << name;
        // An unnamed file is named only when whole, the moment before its rename.
        if (unnamed) {
            const QByteArray bytes = read_all(temp.filePath(QString::fromStdString(name)));
            EXPECT_TRUE(bytes == whole[0] || bytes == whole[1]) << "kill " << kill << " left a part of a picture";
        }
    }
    return left;
}

class FileWriterKill : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { RefusingFileSystem::unnamed = GetParam() ? 0 : EOPNOTSUPP; }
    void TearDown() override { RefusingFileSystem::Reset(); }
};

INSTANTIATE_TEST_SUITE_P(FileSystems, FileWriterKill, ::testing::Values(true, false), [](const auto& unnamed) {
    return unnamed.param ? "WithUnnamedFiles" : "WithoutUnnamedFiles";
});

// A kill at any moment of a save over an existing picture leaves under its name either the
// whole old picture or the whole new one, and beside it at most one temporary file, which the
// next whole save removes.
TEST_P(FileWriterKill, SaveKilledAtRandomMomentsLeavesTheWholeOldOrTheWholeNewPicture)
{
    const hex_t vzor(0, 0, 12);
    TBitmap pictures[2];
    std::unique_ptr<mapa_t> maps[2];
    for (int i = 0; i < 2; ++i) {
        maps[i] = std::make_unique<mapa_t>(pictures[i].GetCanvas(), 200, 200, &vzor);
        pictures[i].SetHeight(maps[i]->vyska_v_pixelech());
        pictures[i].SetWidth(maps[i]->sirka_v_pixelech());
        maps[i]->kresli(pictures[i].GetCanvas());
    }
    TCanvas* c = pictures[1].GetCanvas();
    c->Brush->Color = clRed;
    c->FillRect(TRect(0, 0, 300, pictures[1].GetHeight()));

    QTemporaryDir temp;
    const QString target = temp.filePath("mapa.bmp");
    QByteArray bytes[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i].SaveToFile(FromQString(target));
        bytes[i] = read_all(target);
    }
    ASSERT_NE(bytes[0], bytes[1]);
    int holds = 1;
    const bool unnamed = unnamed_files_work(temp.path());
    int left_behind = 0;

    // How long one whole save takes in a child here and now.
    auto longest = std::chrono::microseconds(0);
    for (int i = 0; i < 2; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = save_in_child(pictures[1 - holds], target);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        longest = std::max(
            longest, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
        holds = 1 - holds;
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, long(longest.count()) * 3 / 2);
    int ended_new = 0;
    std::set<std::string> seen;
    constexpr int kKills = 40;
    for (int i = 0; i < kKills; ++i) {
        const pid_t pid = save_in_child(pictures[1 - holds], target);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const QByteArray now = read_all(target);
        ASSERT_TRUE(now == bytes[0] || now == bytes[1]) << "kill " << i << " left " << now.size() << " bytes";
        if (now == bytes[1 - holds]) {
            ++ended_new;
            holds = 1 - holds;
        }
        for (const std::string& name : leftovers(temp, unnamed, bytes, i))
            left_behind += seen.insert(name).second;
    }
    const pid_t pid = save_in_child(pictures[1 - holds], target);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(entries(temp.path()), std::set<std::string>{"mapa.bmp"});
    EXPECT_EQ(read_all(target), bytes[1 - holds]);
    RecordProperty("kills_after_the_rename", ended_new);
    RecordProperty("kills_leaving_a_file", left_behind);
}

// Saves of one name at once never take each other's temporary file for a leftover: each holds
// its own locked while it is written.
TEST_P(FileWriterKill, SavesOfOneNameAtOnceAllSucceed)
{
    TBitmap picture;
    picture.SetWidth(1500);
    picture.SetHeight(1000);
    QTemporaryDir temp;
    const QString target = temp.filePath("mapa.bmp");
    picture.SaveToFile(FromQString(target));
    const QByteArray whole = read_all(target);
    pid_t children[3];
    for (pid_t& child : children)
        child = save_in_child(picture, target, 15);
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(read_all(target), whole);
    EXPECT_EQ(entries(temp.path()), std::set<std::string>{"mapa.bmp"});
}

} // namespace
