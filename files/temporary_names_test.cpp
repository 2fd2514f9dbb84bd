#include "files/temporary_names.h"

#include "graphics/bitmap.h"
#include "test_support/file_writer_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A save first removes what killed saves of its name left, and nothing else: not a file a live
// save holds locked, not another user's, not a link, a folder or a name of another pattern.
TEST(TemporaryNames, ASaveRemovesOnlyTheUnheldLeftoversOfItsOwnName)
{
    QTemporaryDir temp;
    const QString dir = temp.path();
    const QByteArray old = "old picture";
    write_all(dir + "/mapa.bmp", old);
    write_all(dir + "/mapa.bmp.k3x9q2.tmp", "left by a kill");
    write_all(dir + "/mapa.bmp.000000.tmp", "left by a kill");
    const char* kept[] = {
        "mapa.bmp",
        "mapa.bmp.drzi00.tmp",
        "jina.bmp.k3x9q2.tmp",
        "mapa.bmp.k3x9q.tmp",
        "mapa.bmp.K3X9Q2.tmp",
        "mapa.bmp.k3x9q2.tmp~",
        "mapa.bmp.k3x9q2.TMP",
        "mapa.bmp.k3x9q2.tmp.tmp",
        "xmapa.bmp.k3x9q2.tmp",
    };
    for (const char* name : kept)
        if (!QFileInfo::exists(dir + "/" + name))
            write_all(dir + "/" + name, "not a leftover of this save");
    // A live save holds its file locked.
    const int held = ::open(QFile::encodeName(dir + "/mapa.bmp.drzi00.tmp").constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    QFile::link("mapa.bmp.k3x9q2.tmp~", dir + "/mapa.bmp.odkaz0.tmp");
    QDir(dir).mkdir("mapa.bmp.slozka.tmp");
    expected.insert({"mapa.bmp.odkaz0.tmp", "mapa.bmp.slozka.tmp"});
    if (::geteuid() == 0) {
        write_all(dir + "/mapa.bmp.nobody.tmp", "another user's");
        ASSERT_EQ(::chown(QFile::encodeName(dir + "/mapa.bmp.nobody.tmp").constData(), kNobody, kNobody), 0);
        expected.insert("mapa.bmp.nobody.tmp");
    }

    TBitmap picture;
    picture.SetWidth(30);
    picture.SetHeight(20);
    picture.SaveToFile(FromQString(dir + "/mapa.bmp"));
    EXPECT_EQ(entries(dir), expected);
    ::close(held);
    EXPECT_NE(read_all(dir + "/mapa.bmp"), old);
}

TEST(TemporaryNames, ANameIsTheFilesNameWithSixRandomLettersAndCutShortToFitItsFolder)
{
    QTemporaryDir temp;
    const QByteArray folder = QFile::encodeName(temp.path()) + "/";
    const QByteArray name = TTemporaryNames(folder + "mapa.bmp").Next();
    ASSERT_EQ(name.size(), folder.size() + 19);
    EXPECT_TRUE(name.startsWith(folder + "mapa.bmp."));
    EXPECT_TRUE(name.endsWith(".tmp"));
    EXPECT_NE(TTemporaryNames(folder + "mapa.bmp").Next(), name);
    // 255 bytes: "a", 125 two-byte letters and ".bmp"; cut between letters, so that it stays UTF-8.
    const QByteArray longest = "a" + QString(125, QChar(0x161)).toUtf8() + ".bmp";
    const QByteArray cut = TTemporaryNames(folder + longest).Next().mid(folder.size());
    EXPECT_EQ(cut.size(), 254);
    EXPECT_EQ(QString::fromUtf8(cut).toUtf8(), cut);
    EXPECT_TRUE(cut.startsWith("a" + QString(121, QChar(0x161)).toUtf8() + "."));
}

} // namespace
