/*
 * Saves one large picture under a table of faults and checks what is left on disk. A row of the
 * table lays out a fresh folder and says which cause, bytes and mode to expect; run_save then
 * saves in this process or in a child, and expect_fault_handled compares the result with the row.
 * The refusals a row sets in RefusingFileSystem are shared static state, so they must be set
 * before the save and reset before the next row. The expected bytes come from one ordinary save
 * made when the suite starts.
 */
#include "files/file_writer.h"

#include "base/ein_out_error.h"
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
#include <vector>

namespace {

// Follows links, and keeps the sticky and set-id bits along with the permissions. A file that
// cannot be examined gives 0, which no row expects as a mode.
unsigned mode_of(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The rows about permissions need another user, because root is not stopped by modes such as 0444
// or 0555.
enum class Run { Here, AsUser, FileLimit, AsUserWithFileLimit };

// Rows are filled in by position, so a new field has to be added to each of them. An empty holder
// stands for the name that prepare returned.
struct FaultCase {
    // Shown in the trace of a failure, but also compared: expect_fault_handled looks for the text
    // "through a link" to check the link itself, so renaming that row drops the check.
    const char* what;
    // Lays out the folder; returns the name to save to, relative to the folder.
    std::function<QString(const QString& dir, const QByteArray& old)> prepare;
    Run run;
    // The cause the report must name; 0 when the picture is saved.
    int cause;
    // The cause in the report's words.
    const char* why;
    // The report's words: "nelze vytvorit" of a new file only.
    const char* verb;
    // The file that must afterwards hold the old bytes or, when saved, the new ones.
    const char* holder;
    // The holder's mode afterwards; 0 for the mode of a new file.
    unsigned mode;
};

class FileWriterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // About 3.9 MB as a file: over a 1 MiB size limit and over the small device.
        picture = new TBitmap;
        // 1300 by 1000 pixels at three bytes each come to 3,900,000 bytes, against a limit of
        // 1,048,576.
        picture->SetHeight(1000);
        picture->SetWidth(1300);
        TCanvas* c = picture->GetCanvas();
        c->Brush->Color = 0x00336699;
        c->FillRect(TRect(100, 100, 900, 700));
        QTemporaryDir dir;
        const QString path = dir.filePath("vzor.bmp");
        // Saved without the refusing table, so the reference bytes do not depend on any fault.
        picture->SaveToFile(FromQString(path));
        new_bytes = read_all(path);
    }
    static void TearDownTestSuite()
    {
        delete picture;
        picture = nullptr;
    }
    // Needed although expect_fault_handled resets too: an ASSERT that fails there returns before
    // its own reset.
    void TearDown() override { RefusingFileSystem::Reset(); }

    // Saves under the fault and checks the report, the folder and the holder's bytes and mode.
    static void expect_fault_handled(const FaultCase& c, unsigned new_mode);
    static void expect_root_keeps_owner_and_mode();

    static inline TBitmap* picture = nullptr;
    static inline QByteArray new_bytes;
};

// Saves as the case runs: here, or in a child as the user nobody, under a file size limit or both.
ChildEnd run_save(const std::function<void()>& save, Run run)
{
    ChildEnd end;
    if (run == Run::Here) {
        try {
            save();
            // Set by hand, since no process ended here, so that the caller can judge both ways of
            // running alike.
            end.exited = true;
        } catch (const EInOutError& e) {
            end.exited = true;
            end.thrown = e.Message;
        }
    } else {
        // FileLimit alone keeps the current user, so the size limit is then the only obstacle.
        const bool limited = run == Run::FileLimit || run == Run::AsUserWithFileLimit;
        end = in_child(save, run != Run::FileLimit, limited ? 1024 * 1024 : RLIM_INFINITY);
    }
    return end;
}

// Every fault a save may meet, each in a fresh folder of its own.
std::vector<FaultCase> fault_cases(const QString& long_name)
{
    // The lambdas with [&] refer to the caller's long_name, which therefore has to outlive the
    // returned table.
    return {
        {"a new file", [](const QString&, const QByteArray&) { return QString("nova.bmp"); }, Run::Here, 0, "", "",
         "nova.bmp", 0},
        {"over an existing file",
         [](const QString& d, const QByteArray& old) {
             // 0604 is chosen apart from a new file's usual mode, 0644 under umask 022, so a save
             // that lost the old mode would show.
             write_all(d + "/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/mapa.bmp").constData(), 0604);
             return QString("mapa.bmp");
         },
         Run::Here, 0, "", "", "mapa.bmp", 0604},
        {"the rename refused",
         [](const QString& d, const QByteArray& old) {
             write_all(d + "/mapa.bmp", old);
             RefusingFileSystem::rename = EIO;
             return QString("mapa.bmp");
         },
         Run::Here, EIO, "chyba vstupu nebo vystupu zarizeni", "nelze zapsat", "mapa.bmp", 0},
        // A sticky folder lets only the owner replace a file; as root the refusal is the seam's.
        {"the rename refused over a writable file",
         [](const QString& d, const QByteArray& old) {
             write_all(d + "/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/mapa.bmp").constData(), 0646);
             // Unlike EIO in the row before, EPERM must not fail the save: cause 0 demands the
             // whole new picture under the old name, with mode 0646 kept.
             RefusingFileSystem::rename = EPERM;
             return QString("mapa.bmp");
         },
         Run::Here, 0, "", "", "mapa.bmp", 0646},
        {"another user's writable file in a sticky folder",
         [](const QString& d, const QByteArray& old) {
             // The file belongs to the user running the tests. Mode 0666 lets the child write into
             // it, while the sticky bit in 01777 forbids replacing it by a rename.
             write_all(d + "/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/mapa.bmp").constData(), 0666);
             ::chmod(QFile::encodeName(d).constData(), 01777);
             return QString("mapa.bmp");
         },
         Run::AsUser, 0, "", "", "mapa.bmp", 0666},
        // FAT keeps no modes or owners: FUSE answers ENOSYS, the kernel's vfat EPERM.
        {"a file system that keeps no mode or owner, over an existing file",
         [](const QString& d, const QByteArray& old) {
             write_all(d + "/mapa.bmp", old);
             ::chown(QFile::encodeName(d + "/mapa.bmp").constData(), kNobody, kNobody);
             // Both calls fail, yet the save has to succeed. The row expects 0600 because no other
             // mode can be set on the finished file.
             RefusingFileSystem::fchmod = ENOSYS;
             RefusingFileSystem::fchown = EPERM;
             return QString("mapa.bmp");
         },
         Run::Here, 0, "", "", "mapa.bmp", 0600},
        {"a file system that keeps no mode, a new file",
         [](const QString&, const QByteArray&) {
             RefusingFileSystem::fchmod = EPERM;
             return QString("nova.bmp");
         },
         Run::Here, 0, "", "", "nova.bmp", 0600},
        {"a full device",
         [](const QString& d, const QByteArray& old) {
             // The folder plny is already there: expect_fault_handled sets up the device before
             // prepare whenever the cause is ENOSPC. The old file's 10,012 bytes have to fit on it
             // and the new picture must not.
             write_all(d + "/plny/mapa.bmp", old);
             return QString("plny/mapa.bmp");
         },
         Run::Here, ENOSPC, "na disku neni misto", "nelze zapsat", "plny/mapa.bmp", 0},
        {"a file size limit",
         [](const QString& d, const QByteArray& old) {
             // A write past the limit raises SIGXFSZ, whose default action ends the process. The
             // check of end.exited tells such a death from a reported EFBIG.
             write_all(d + "/mapa.bmp", old);
             return QString("mapa.bmp");
         },
         Run::FileLimit, EFBIG, "soubor by byl prilis velky", "nelze zapsat", "mapa.bmp", 0},
        {"a 250 character name", [&](const QString&, const QByteArray&) { return long_name; }, Run::Here, 0, "", "", "",
         0},
        {"a 250 character name over an existing file",
         [&](const QString& d, const QByteArray& old) {
             // The name itself fits in 255 bytes, but the 11 that a temporary name adds make 261,
             // so the temporary name has to be cut.
             write_all(d + "/" + long_name, old);
             return long_name;
         },
         Run::Here, 0, "", "", "", 0},
        {"a 255 character name", [](const QString&, const QByteArray&) { return QString(251, 'n') + ".bmp"; },
         Run::Here, 0, "", "", "", 0},
        {"a 255 character name over an existing file on a file system without unnamed files",
         [](const QString& d, const QByteArray& old) {
             // Without unnamed files the temporary copy needs a name from the start, and a target
             // of 251 + 4 = 255 bytes leaves no room for a longer one.
             write_all(d + "/" + QString(251, 'n') + ".bmp", old);
             RefusingFileSystem::unnamed = EOPNOTSUPP;
             return QString(251, 'n') + ".bmp";
         },
         Run::Here, 0, "", "", "", 0},
        {"through a link",
         [](const QString& d, const QByteArray& old) {
             write_all(d + "/skutecny.bmp", old);
             ::chmod(QFile::encodeName(d + "/skutecny.bmp").constData(), 0640);
             // The link's target is relative, so it resolves in the link's own folder. The save
             // has to change skutecny.bmp and leave odkaz.bmp a link.
             QFile::link("skutecny.bmp", d + "/odkaz.bmp");
             return QString("odkaz.bmp");
         },
         Run::Here, 0, "", "", "skutecny.bmp", 0640},
        {"a read-only file",
         [](const QString& d, const QByteArray& old) {
             // The folder is open to all, so a rename over the file would work. The save must
             // still be refused, because the file's own mode forbids writing.
             write_all(d + "/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/mapa.bmp").constData(), 0444);
             return QString("mapa.bmp");
         },
         Run::AsUser, EACCES, "pristup odepren", "nelze zapsat", "mapa.bmp", 0444},
        {"a writable file in a read-only folder",
         [](const QString& d, const QByteArray& old) {
             // The reverse of the row before: nothing can be created beside the file, but the file
             // accepts writing, so the save has to succeed without a temporary file in that
             // folder.
             write_all(d + "/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/mapa.bmp").constData(), 0666);
             ::chmod(QFile::encodeName(d).constData(), 0555);
             return QString("mapa.bmp");
         },
         Run::AsUser, 0, "", "", "mapa.bmp", 0666},
        {"a writable file in a read-only folder under a file size limit",
         [](const QString& d, const QByteArray& old) {
             // No copy can be made beside the file, and still a save that hits the limit must
             // leave the old bytes whole.
             write_all(d + "/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/mapa.bmp").constData(), 0666);
             ::chmod(QFile::encodeName(d).constData(), 0555);
             return QString("mapa.bmp");
         },
         Run::AsUserWithFileLimit, EFBIG, "soubor by byl prilis velky", "nelze zapsat", "mapa.bmp", 0666},
        {"a writable file in a read-only folder on a full device",
         [](const QString& d, const QByteArray& old) {
             write_all(d + "/plny/mapa.bmp", old);
             ::chmod(QFile::encodeName(d + "/plny/mapa.bmp").constData(), 0666);
             ::chmod(QFile::encodeName(d + "/plny").constData(), 0555);
             return QString("plny/mapa.bmp");
         },
         Run::AsUser, ENOSPC, "na disku neni misto", "nelze zapsat", "plny/mapa.bmp", 0666},
        {"a 256 character name", [](const QString&, const QByteArray&) { return QString(252, 'n') + ".bmp"; },
         Run::Here, ENAMETOOLONG, "nazev je prilis dlouhy", "nelze vytvorit", "", 0},
        {"a new file in a read-only folder",
         [](const QString& d, const QByteArray&) {
             ::chmod(QFile::encodeName(d).constData(), 0555);
             return QString("nova.bmp");
         },
         Run::AsUser, EACCES, "pristup odepren", "nelze vytvorit", "", 0},
        {"a missing folder", [](const QString&, const QByteArray&) { return QString("chybi/mapa.bmp"); }, Run::Here,
         ENOENT, "slozka neexistuje", "nelze vytvorit", "", 0},
        {"a pipe that nobody reads",
         [](const QString& d, const QByteArray&) {
             ::mkfifo(QFile::encodeName(d + "/roura.bmp").constData(), 0644);
             // Opening a pipe for writing waits for a reader unless O_NONBLOCK is given, which
             // yields ENXIO at once. A pipe is not a regular file, so only the report and the
             // folder's listing are checked.
             return QString("roura.bmp");
         },
         Run::Here, ENXIO, "zarizeni neexistuje nebo z nej nikdo necte", "nelze zapsat", "", 0},
        {"a loop of links",
         [](const QString& d, const QByteArray&) {
             // Each link names the other, so resolving either never reaches a file.
             QFile::link("b.bmp", d + "/a.bmp");
             QFile::link("a.bmp", d + "/b.bmp");
             return QString("a.bmp");
         },
         Run::Here, ELOOP, "odkazy tvori smycku", "nelze vytvorit", "", 0},
        {"a path through a file",
         [](const QString& d, const QByteArray& old) {
             write_all(d + "/soubor.bmp", old);
             return QString("soubor.bmp/mapa.bmp");
         },
         Run::Here, ENOTDIR, "cast cesty neni slozka", "nelze vytvorit", "soubor.bmp", 0},
        {"a folder as the target",
         [](const QString& d, const QByteArray&) {
             QDir(d).mkdir("slozka.bmp");
             return QString("slozka.bmp");
         },
         Run::Here, EISDIR, "je to slozka", "nelze zapsat", "", 0},
    };
}

void FileWriterTest::expect_fault_handled(const FaultCase& c, unsigned new_mode)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // QTemporaryDir creates its folder for the owner alone, and the user nobody could not even
    // enter it without the wider mode set next.
    const QString dir = temp.path();
    ::chmod(QFile::encodeName(dir).constData(), 0777);
    // Declared after temp, so it is destroyed before temp removes the folder tree.
    std::unique_ptr<FullDevice> device;
    if (c.cause == ENOSPC)
        device = std::make_unique<FullDevice>(dir + "/plny");
    const QByteArray old = "old picture " + QByteArray(10000, 'o');
    const QString name = c.prepare(dir, old);
    const QString holder = dir + "/" + (*c.holder ? QString(c.holder) : name);
    // False for a pipe, a folder, a loop of links or a missing file; the comparison with the old
    // bytes is then skipped.
    const bool existed = QFileInfo(holder).isFile();
    // The folder that holds the target, such as plny for "plny/mapa.bmp", is the one listed, since
    // a forgotten temporary file would lie there.
    const QString folder = QFileInfo(dir + "/" + name).absolutePath();
    // Listed only after prepare, so that the files it laid out count as expected.
    const std::set<std::string> before = entries(folder);

    const auto save = [&] { picture->SaveToFile(FromQString(dir + "/" + name), RefusingFileSystem::Table()); };
    // The modes are widened right after the save, before an ASSERT can return; otherwise an
    // ordinary user could not empty a folder left at 0555.
    const ChildEnd end = run_save(save, c.run);
    ::chmod(QFile::encodeName(dir).constData(), 0777);
    ::chmod(QFile::encodeName(dir + "/plny").constData(), 0777);

    ASSERT_TRUE(end.exited) << "the save ended the process by signal " << end.signal;
    if (c.cause == 0) {
        EXPECT_EQ(end.thrown, "");
        EXPECT_TRUE(same_bytes(read_all(holder), new_bytes)) << "the new picture is not complete";
    } else {
        EXPECT_NE(end.thrown.find(c.verb), std::string::npos) << end.thrown;
        // The cause has to close the message, as in ": je to slozka", so extra text after it fails
        // the row.
        EXPECT_TRUE(end.thrown.ends_with(std::string(": ") + c.why)) << end.thrown;
        if (existed) {
            EXPECT_TRUE(same_bytes(read_all(holder), old)) << "the old file was touched";
        }
    }
    // A refused save must leave the same names as before. A successful one may add just the
    // holder, which changes nothing in the set when it was already there.
    std::set<std::string> expected = before;
    if (c.cause == 0)
        expected.insert(QFileInfo(holder).fileName().toStdString());
    EXPECT_EQ(entries(folder), expected) << "a temporary file was left or a file was lost";
    if (existed || c.cause == 0) {
        // On a refused save this checks that the old file's mode survived as well as its bytes.
        EXPECT_EQ(mode_of(holder), c.mode ? c.mode : new_mode);
    }
    if (QString(c.what) == "through a link") {
        EXPECT_TRUE(QFileInfo(dir + "/odkaz.bmp").isSymLink());
    }
    RefusingFileSystem::Reset();
}

void FileWriterTest::expect_root_keeps_owner_and_mode()
{
    QTemporaryDir temp;
    const QString path = temp.filePath("cizi.bmp");
    write_all(path, "old");
    // Giving a file away takes root's rights, which is why the caller checks geteuid() first.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    ::chmod(QFile::encodeName(path).constData(), 0444);
    picture->SaveToFile(FromQString(path));
    EXPECT_TRUE(same_bytes(read_all(path), new_bytes));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(entries(temp.path()), std::set<std::string>{"cizi.bmp"});
}

TEST_F(FileWriterTest, EveryFaultKeepsTheOldFileLeavesNoTemporaryFileAndNamesItsCause)
{
    ASSERT_GT(new_bytes.size(), 3'700'000);
    // The mask can only be read by setting another, so it is put back at once. With 022 a new
    // file's mode becomes 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const unsigned new_mode = 0666u & ~unsigned(mask);
    const QString long_name = QString(246, 'm') + ".bmp";

    for (const FaultCase& c : fault_cases(long_name)) {
        SCOPED_TRACE(c.what);
        // An ASSERT inside the helper leaves only the helper; this macro ends the test too, so
        // later rows do not run with refusals still set.
        ASSERT_NO_FATAL_FAILURE(expect_fault_handled(c, new_mode));
    }

    // Root writes a read-only file, as a plain write would, and the file keeps its owner and mode.
    if (::geteuid() == 0) {
        ASSERT_NO_FATAL_FAILURE(expect_root_keeps_owner_and_mode());
    }
}

// A picture without a size has nothing to save, and the error has to come before the old file is
// replaced or a temporary one appears.
TEST_F(FileWriterTest, EmptyPictureIsRefusedBeforeAnyFileIsTouched)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("mapa.bmp");
    write_all(path, "old");
    TBitmap empty;
    EXPECT_THROW(empty.SaveToFile(FromQString(path)), EInOutError);
    EXPECT_EQ(read_all(path), "old");
    EXPECT_EQ(entries(temp.path()), std::set<std::string>{"mapa.bmp"});
}

} // namespace
