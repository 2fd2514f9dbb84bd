/*
 * Checks the messages of a failed save and the limit on the length of a name. The first test saves
 * a bitmap through the RefusingFileSystem table with one errno at a time set for write, and
 * expects an EInOutError with the file name and the Czech cause. The refusals are static state, so
 * they are reset before each cause and after the last. The second test asks TFileSystem directly
 * about names at the limit and one byte over it.
 */
#include "files/file_system.h"

#include "base/ein_out_error.h"
#include "graphics/bitmap.h"
#include "test_support/file_writer_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Every cause a write of a file can meet is said in the program's language, never in the
// system's English, whichever step the system refuses.
TEST(FileSystem, EveryCauseOfAFailedSaveIsSaidInCzech)
{
    // EHWPOISON has no case in Cause, so it takes the default branch, which gives the bare number.
    const struct {
        int error;
        String why;
    } causes[] = {
        {EPERM, "operace neni povolena"},
        {EACCES, "pristup odepren"},
        {EROFS, "system souboru je jen pro cteni"},
        {ENOSPC, "na disku neni misto"},
        {EDQUOT, "byla prekrocena kvota na disku"},
        {EFBIG, "soubor by byl prilis velky"},
        {ENAMETOOLONG, "nazev je prilis dlouhy"},
        {ENOENT, "slozka neexistuje"},
        {ENOTDIR, "cast cesty neni slozka"},
        {EISDIR, "je to slozka"},
        {ELOOP, "odkazy tvori smycku"},
        {EIO, "chyba vstupu nebo vystupu zarizeni"},
        {EBUSY, "zarizeni nebo soubor je prave pouzivan"},
        {ETXTBSY, "soubor je prave spusten jako program"},
        {EMFILE, "je otevreno prilis mnoho souboru"},
        {ENFILE, "je otevreno prilis mnoho souboru"},
        {ENOMEM, "nedostatek pameti"},
        {EEXIST, "soubor uz existuje"},
        {EXDEV, "soubor nelze presunout na jiny disk"},
        {EINVAL, "system souboru odmita tento nazev nebo operaci"},
        {ENXIO, "zarizeni neexistuje nebo z nej nikdo necte"},
        {ENOSYS, "system souboru tuto operaci nepodporuje"},
        {EOPNOTSUPP, "system souboru tuto operaci nepodporuje"},
        {ESTALE, "soubor na sitovem disku uz neexistuje"},
        {EHWPOISON, "chyba systemu cislo " + std::to_string(EHWPOISON)},
    };
    TBitmap picture;
    picture.SetWidth(300);
    picture.SetHeight(200);
    QTemporaryDir temp;
    const String name = FromQString(temp.filePath("mapa.bmp"));
    for (const auto& c : causes) {
        SCOPED_TRACE(c.why);
        RefusingFileSystem::Reset();
        RefusingFileSystem::write = c.error;
        try {
            picture.SaveToFile(name, RefusingFileSystem::Table());
            ADD_FAILURE() << "saved";
        } catch (const EInOutError& e) {
            // The file did not exist before, yet the text is the one for writing, not for
            // creating: the refusal comes at write, after the opening has succeeded.
            EXPECT_EQ(e.Message, "Do souboru " + name + " nelze zapsat: " + c.why);
        }
    }
    RefusingFileSystem::Reset();
    EXPECT_EQ(entries(temp.path()), std::set<std::string>{});
}

TEST(FileSystem, ANameOfAsManyBytesAsTheFolderTakesFitsAndOneMoreDoesNot)
{
    QTemporaryDir temp;
    const QByteArray folder = QFile::encodeName(temp.path());
    const long longest = TFileSystem::LongestName(folder);
    // The names below are built around 255 bytes, so with another limit the test stops here.
    ASSERT_EQ(longest, 255);
    EXPECT_TRUE(TFileSystem::NameFits(folder + "/" + QByteArray(255, 'n')));
    EXPECT_FALSE(TFileSystem::NameFits(folder + "/" + QByteArray(256, 'n')));
    // Counted in bytes: 127 two-byte letters and one more byte.
    EXPECT_FALSE(TFileSystem::NameFits(folder + "/" + QString(128, QChar(0x161)).toUtf8()));
    // This name and the one before it both have 128 characters, so a count of characters would
    // accept the two alike.
    EXPECT_TRUE(TFileSystem::NameFits(folder + "/" + QString(127, QChar(0x161)).toUtf8() + "n"));
}

} // namespace
