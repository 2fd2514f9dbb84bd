#include "graphics/file_writer.h"

#include "tests/file_writer_fixture.h"

#include "model/hex.h"
#include "model/mapa.h"
#include "graphics/bitmap.h"
#include "graphics/ein_out_error.h"
#include "tests/same_bytes.h"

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
    const int fd = ::open(QFile::encodeName(dir).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Starts a save in a child process, for the caller to wait for or to kill.
pid_t save_in_child(TBitmap& picture, const QString& target)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            picture.SaveToFile(FromQString(target));
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return pid;
}

// Removes the temporary files a killed save left beside mapa.bmp and counts them; each must be
// named after it and, where files can be unnamed, hold the whole new picture.
int remove_leftovers(const QTemporaryDir& temp, bool unnamed, const QByteArray& whole, int kill_number)
{
    int left_behind = 0;
    for (const std::string& name : entries(temp.path())) {
        if (name == "mapa.bmp")
            continue;
        const QString left = temp.filePath(QString::fromStdString(name));
        EXPECT_TRUE(name.starts_with("mapa.bmp.") && name.ends_with(".tmp")) << name;
        // An unnamed file is named only when whole, the moment before its rename.
        if (unnamed) {
            EXPECT_EQ(read_all(left), whole) << "kill " << kill_number << " left a part of a picture";
        }
        ++left_behind;
        QFile::remove(left);
    }
    return left_behind;
}

// A kill at any moment of a save over an existing picture leaves under its name either the
// whole old picture or the whole new one; a leftover temporary file is named after it.
TEST(FileWriter, SaveKilledAtRandomMomentsLeavesTheWholeOldOrTheWholeNewPicture)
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
        left_behind += remove_leftovers(temp, unnamed, bytes[1 - holds], i);
    }
    RecordProperty("kills_after_the_rename", ended_new);
    RecordProperty("kills_leaving_a_file", left_behind);
}

// Without a writable folder the old file itself is overwritten, so a kill in the middle leaves
// the start of the new picture over the old one: that cannot be made atomic. It is never cut
// short, though: the name keeps at least the old file's length from the first byte written on.
TEST(FileWriter, SaveInPlaceKilledMidwayCanMixThePicturesButNeverShortensTheFile)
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
