#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Builds the Debian package of this build in a scratch folder, as `make package` does, and reads
// it back with dpkg-deb.
namespace {

struct Outcome {
    int code = -1;
    QString out;
};

Outcome runTool(const QString& program, const QStringList& args, const QString& folder = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    Outcome r;
    if (!p.waitForFinished(240000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    if (r.code != 0)
        r.out += QString::fromUtf8(p.readAllStandardError());
    return r;
}

struct PackageFixture : ::testing::Test {
    static inline QTemporaryDir* scratch = nullptr;
    static inline QString deb;
    static inline QString failure;

    // One package for all the cases: building it takes seconds.
    static void SetUpTestSuite()
    {
        scratch = new QTemporaryDir;
        const Outcome built = runTool(
            TESSARK_CPACK, {"-G", "DEB", "--config", TESSARK_BINARY_DIR "/CPackConfig.cmake", "-B", scratch->path()});
        const QStringList debs = QDir(scratch->path()).entryList({"*.deb"});
        if (built.code != 0 || debs.size() != 1)
            failure = "cpack failed (" + QString::number(built.code) + "): " + built.out;
        else
            deb = scratch->filePath(debs.first());
    }
    static void TearDownTestSuite() { delete scratch; }

    void SetUp() override { ASSERT_TRUE(failure.isEmpty()) << failure.toStdString(); }

    static QString field(const QString& name) { return runTool("dpkg-deb", {"-f", deb, name}).out.trimmed(); }
};

} // namespace

TEST_F(PackageFixture, IsNamedAfterTheProgramItsVersionAndArchitecture)
{
    EXPECT_EQ(QFileInfo(deb).fileName(), "tessark_" TESSARK_VERSION "_amd64.deb");
    EXPECT_EQ(field("Package"), "tessark");
    EXPECT_EQ(field("Version"), TESSARK_VERSION);
    EXPECT_EQ(field("Architecture"), "amd64");
}

TEST_F(PackageFixture, DescribesItselfForAPackageManager)
{
    EXPECT_EQ(field("Section"), "graphics");
    EXPECT_EQ(field("Priority"), "optional");
    EXPECT_TRUE(field("Maintainer").contains(QRegularExpression("^[^<>]+ <[^@<>]+@[^@<>]+>$")))
        << field("Maintainer").toStdString();
    // A one-line summary, then a longer text on lines of their own.
    const QStringList description = field("Description").split('\n');
    ASSERT_GE(description.size(), 3);
    EXPECT_LE(description[0].size(), 80);
    EXPECT_FALSE(description[0].endsWith('.'));
}

TEST_F(PackageFixture, DependsOnWhatTheProgramLinksAndLoads)
{
    const QString depends = field("Depends");
    // Read off the program by dpkg-shlibdeps, with versions.
    for (const char* library : {"libc6 (>=", "libqt6core6 (>=", "libqt6gui6 (>=", "libqt6widgets6 (>="}) {
        SCOPED_TRACE(library);
        EXPECT_TRUE(depends.contains(library)) << depends.toStdString();
    }
    // Loaded at run time, so no tool finds them: the Czech texts of Qt's dialogs, and the
    // plug-in for a Wayland session, where Qt falls back to X11 without it.
    EXPECT_TRUE(depends.split(", ").contains("qt6-translations-l10n")) << depends.toStdString();
    EXPECT_EQ(field("Recommends"), "qt6-wayland");
}

TEST_F(PackageFixture, InstallsItsFilesUnderUsrOnly)
{
    QStringList files;
    for (const QString& line : runTool("dpkg-deb", {"-c", deb}).out.split('\n', Qt::SkipEmptyParts)) {
        const QString path = line.section(' ', -1);
        EXPECT_TRUE(path.startsWith("./usr/")) << path.toStdString();
        if (!path.endsWith('/'))
            files << path.mid(2);
    }
    QStringList expected = {"usr/bin/tessark",
                            "usr/share/applications/org.tessark.tessark.desktop",
                            "usr/share/metainfo/org.tessark.tessark.metainfo.xml",
                            "usr/share/man/man1/tessark.1.gz",
                            "usr/share/doc/tessark/copyright",
                            "usr/share/doc/tessark/changelog.gz",
                            "usr/share/pixmaps/tessark.png",
                            "usr/share/icons/hicolor/scalable/apps/tessark.svg"};
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256"})
        expected << QString("usr/share/icons/hicolor/%1x%1/apps/tessark.png").arg(size);
    expected.sort();
    files.sort();
    EXPECT_EQ(files, expected);
}
