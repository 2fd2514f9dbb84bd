#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString entryPath = QStringLiteral(TESSARK_SOURCE_DIR "/resources/tessark.desktop");

// Key=value lines of the [Desktop Entry] group.
QMap<QString, QString> readEntry()
{
    QMap<QString, QString> keys;
    QFile f(entryPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&f);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains('='))
            keys.insert(line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed());
    }
    return keys;
}

} // namespace

TEST(DesktopEntry, PassesDesktopFileValidate)
{
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty())
        << "desktop-file-validate not found on PATH; install desktop-file-utils (scripts/install-deps)";
    ASSERT_TRUE(QFile::exists(entryPath)) << entryPath.toStdString();

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(validator, {entryPath});
    ASSERT_TRUE(p.waitForFinished(30000)) << "desktop-file-validate did not finish";
    const QString output = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    // Hints are not failures, but warnings mean some desktops may ignore or misfile the entry.
    EXPECT_FALSE(output.contains("warning:")) << output.toStdString();
    EXPECT_FALSE(output.contains("error:")) << output.toStdString();
}

TEST(DesktopEntry, LaunchesTheInstalledProgramWithItsIcon)
{
    // The menu finds the program and the icon by these names; they must match
    // what the install rules lay down (bin/tessark, icons/.../tessark.png).
    const auto keys = readEntry();
    ASSERT_FALSE(keys.isEmpty()) << "cannot read " << entryPath.toStdString();
    EXPECT_EQ(keys.value("Exec").section(' ', 0, 0), "tessark");
    EXPECT_EQ(keys.value("Icon"), "tessark");
    EXPECT_EQ(keys.value("Name"), "Tessark");
    EXPECT_TRUE(keys.value("Categories").split(';').contains("Graphics"));
}

TEST(DesktopEntry, NamesAndDescribesTheProgramInCzechBesideEnglish)
{
    const auto keys = readEntry();
    ASSERT_FALSE(keys.isEmpty()) << "cannot read " << entryPath.toStdString();
    for (const char* key : {"Name", "GenericName", "Comment"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(keys.value(key).isEmpty());
        EXPECT_FALSE(keys.value(QString(key) + "[cs]").isEmpty());
    }
    // The Czech description is a translation, not a copy of the English one.
    EXPECT_NE(keys.value("Comment[cs]"), keys.value("Comment"));
    EXPECT_NE(keys.value("GenericName[cs]"), keys.value("GenericName"));
}

TEST(AppIcon, ResourceIs32x32InAtMost16Colours)
{
    QImage icon(":/tessark.png");
    ASSERT_FALSE(icon.isNull()) << "the icon is not compiled into the program as :/tessark.png";
    EXPECT_EQ(icon.size(), QSize(32, 32));

    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    // A blank or single-colour square would pass the count but show no picture.
    EXPECT_GE(colours.size(), 4);
}
