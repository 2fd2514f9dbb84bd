/*
 * Inspects a built Debian package from outside: its name and version, control fields, file list,
 * and the source and symbol packages listed beside it. built() finds the one matching file in the
 * package directory, runTool() runs a command-line tool on it, and the tests compare the text that
 * comes back. The fixture finds the .deb anew for each test and stops the test if there is not
 * exactly one.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Reads back, with the Debian tools, the packages that the fixture of the ctest run built from
// this checkout under a restrictive umask.
namespace {

// A code of -1 stands for a tool that did not start, ran out of time or crashed, so it cannot be
// mistaken for an exit status of 0.
struct Outcome {
    int code = -1;
    QString out;
};

Outcome runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Outcome r;
    // waitForFinished is also false when the program could not be started, so a tool that is not
    // installed ends here with -1 and no output.
    if (!p.waitForFinished(240000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    // Error output is added only on failure, where it explains the result; on success it would mix
    // warnings into text that the tests parse.
    if (r.code != 0)
        r.out += QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString built(const QString& pattern)
{
    const QStringList found = QDir(TESSARK_PACKAGE_DIR).entryList({pattern});
    // Several matches count as none: with packages of two builds in the directory, a test could
    // otherwise check the wrong one.
    return found.size() == 1 ? QDir(TESSARK_PACKAGE_DIR).filePath(found.first()) : QString();
}

struct PackageFixture : ::testing::Test {
    QString deb = built("tessark_*_amd64.deb");

    void SetUp() override { ASSERT_FALSE(deb.isEmpty()) << "no single package in " TESSARK_PACKAGE_DIR; }

    QString field(const QString& name) const { return runTool("dpkg-deb", {"-f", deb, name}).out.trimmed(); }
};

} // namespace

TEST_F(PackageFixture, IsNamedAfterTheProgramAVersionOfThisCommitAndTheArchitecture)
{
    const QString version = field("Version");
    EXPECT_EQ(QFileInfo(deb).fileName(), "tessark_" + version + "_amd64.deb");
    EXPECT_EQ(field("Package"), "tessark");
    EXPECT_EQ(field("Architecture"), "amd64");

    const QString changelog = TESSARK_SOURCE_DIR "/debian/changelog";
    const QString release = runTool("dpkg-parsechangelog", {"-l", changelog, "-S", "Version"}).out.trimmed();
    // git may print more than seven digits when seven are ambiguous, so the version has to be
    // compared with this output and not with a cut-off hash.
    const QString commit = runTool("git", {"-C", TESSARK_SOURCE_DIR, "rev-parse", "--short=7", "HEAD"}).out.trimmed();
    ASSERT_FALSE(release.isEmpty());
    ASSERT_FALSE(commit.isEmpty());
    // describe succeeds here only if HEAD itself carries the tag v plus the changelog's version; a
    // tag on an earlier commit does not count.
    const bool tagged
        = runTool("git", {"-C", TESSARK_SOURCE_DIR, "describe", "--exact-match", "--tags", "--match", "v" + release})
              .code
        == 0;
    if (tagged) {
        EXPECT_EQ(version, release);
    } else {
        // A snapshot replaces the release and any earlier snapshot when installed over them.
        EXPECT_TRUE(version.contains(
            QRegularExpression("^" + QRegularExpression::escape(release) + "\\+git\\d{8}\\.\\d{6}\\." + commit + "$")))
            << version.toStdString();
        // Debian's ordering puts a version with a +git suffix above the same version without it,
        // for instance 1.2+git above 1.2. dpkg answers through its exit code, 0 meaning that the
        // relation holds.
        EXPECT_EQ(runTool("dpkg", {"--compare-versions", version, "gt", release}).code, 0);
    }
}

TEST_F(PackageFixture, DescribesItselfForAPackageManager)
{
    EXPECT_EQ(field("Section"), "graphics");
    EXPECT_EQ(field("Priority"), "optional");
    EXPECT_TRUE(field("Maintainer").contains(QRegularExpression("^[^<>]+ <[^@<>]+@[^@<>]+>$")))
        << field("Maintainer").toStdString();
    EXPECT_TRUE(field("Homepage").startsWith("https://")) << field("Homepage").toStdString();
    // A one-line summary, then a longer text on lines of their own.
    const QStringList description = field("Description").split('\n');
    // Three lines are the summary and at least two lines of the longer text.
    ASSERT_GE(description.size(), 3);
    EXPECT_LE(description[0].size(), 80);
    EXPECT_FALSE(description[0].endsWith('.'));
}

TEST_F(PackageFixture, DependsOnWhatTheProgramLinksAndRecommendsWhatItLoads)
{
    // The opening "(>=" in each pattern demands a minimum version; a bare library name would not
    // match.
    const QString depends = field("Depends");
    // Read off the program by dpkg-shlibdeps, with versions.
    for (const char* library : {"libc6 (>=", "libqt6core6 (>=", "libqt6gui6 (>=", "libqt6widgets6 (>="}) {
        SCOPED_TRACE(library);
        EXPECT_TRUE(depends.contains(library)) << depends.toStdString();
    }
    // Loaded at run time and not needed to run: the Czech texts of Qt's dialogs, and the plug-in
    // for a Wayland session, where Qt falls back to X11 without it.
    EXPECT_FALSE(depends.contains("qt6-translations-l10n")) << depends.toStdString();
    // The lists are compared in order, so a third package or a changed order fails as well.
    EXPECT_EQ(field("Recommends").split(", "), QStringList({"qt6-translations-l10n", "qt6-wayland"}));
}

TEST_F(PackageFixture, InstallsItsFilesUnderUsrOwnedByRootAndReadableByEveryone)
{
    QStringList files;
    for (const QString& line : runTool("dpkg-deb", {"-c", deb}).out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        // The columns are mode, owner, size, date, time and path. A symbolic link adds an arrow
        // and its target, so it fails here, as does a path with a space.
        ASSERT_EQ(columns.size(), 6) << line.toStdString();
        const QString path = columns.last();
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(path == "./" || path.startsWith("./usr/"));
        EXPECT_EQ(columns[1], "root/root");
        // Directories are checked for their mode but kept out of the list, which names files only.
        if (path.endsWith('/')) {
            EXPECT_EQ(columns[0], "drwxr-xr-x");
            continue;
        }
        files << path.mid(2);
        EXPECT_EQ(columns[0], path == "./usr/bin/tessark" ? "-rwxr-xr-x" : "-rw-r--r--");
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
    // Both lists are sorted because the archive has an order of its own; comparing them whole
    // catches an extra file as well as a lacking one.
    expected.sort();
    files.sort();
    EXPECT_EQ(files, expected);
}

TEST_F(PackageFixture, ComesWithItsSourcePackageAndSymbolsAndPassesLintian)
{
    const QString changes = built("tessark_*_amd64.changes");
    ASSERT_FALSE(changes.isEmpty()) << "no single .changes in " TESSARK_PACKAGE_DIR;
    QFile file(changes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << changes.toStdString();
    QStringList files;
    // A .changes file lists the same files under several checksums. Asking for 64 hex digits, a
    // size and a name picks the SHA-256 entries alone, so each file is counted once.
    const QRegularExpression sha256(R"(^ [0-9a-f]{64} \d+ (\S+)$)", QRegularExpression::MultilineOption);
    for (const auto& match : sha256.globalMatch(QString::fromUtf8(file.readAll())))
        files << match.captured(1);
    // Exactly one .tar.xz means a source package in a single archive; separate upstream and debian
    // archives would give two. The underscore after tessark in the last pattern keeps the symbol
    // package from matching it.
    for (const char* kind :
         {"\\.dsc$", "\\.tar\\.xz$", "^tessark-dbgsym_.*_amd64\\.deb$", "^tessark_.*_amd64\\.deb$"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(files.filter(QRegularExpression(kind)).size(), 1) << files.join(' ').toStdString();
    }

    // Every tag lintian knows, pedantic ones and experimental ones included; only a first upload
    // that closes no bug report is expected.
    const Outcome lintian
        = runTool("lintian", {"--allow-root", "-EiIL", "+pedantic", "--tag-display-limit", "0", changes});
    // The exit code alone is too lenient, since lintian can report lesser tags and still return 0.
    // So each line is checked too, and lines starting with N: are notes, not tags.
    EXPECT_EQ(lintian.code, 0) << lintian.out.toStdString();
    for (const QString& line : lintian.out.split('\n', Qt::SkipEmptyParts)) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.contains(" initial-upload-closes-no-bugs") || line.startsWith("N:"));
    }
}
