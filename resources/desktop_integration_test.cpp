#include "app/startup.h"
#include "forms/application.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString entryPath = QStringLiteral(TESSARK_SOURCE_DIR "/resources/org.tessark.tessark.desktop");
const QString metainfoPath = QStringLiteral(TESSARK_SOURCE_DIR "/resources/org.tessark.tessark.metainfo.xml");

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

int pixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 255 && (image.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
}

} // namespace

TEST(DesktopIntegration, DesktopEntryPassesDesktopFileValidate)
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

TEST(DesktopIntegration, DesktopEntryLaunchesTheInstalledProgramWithItsIcon)
{
    // The menu finds the program and the icon by these names; they must match
    // what the install rules lay down (bin/tessark, icons/.../tessark.png).
    const auto keys = readEntry();
    ASSERT_FALSE(keys.isEmpty()) << "cannot read " << entryPath.toStdString();
    EXPECT_EQ(keys.value("Exec").section(' ', 0, 0), "tessark");
    EXPECT_EQ(keys.value("Icon"), "tessark");
    EXPECT_EQ(keys.value("Name"), "Tessark");
    EXPECT_TRUE(keys.value("Categories").split(';').contains("Graphics"));
    // A dock ties the program's X11 window to the entry by the class part of its WM_CLASS, which
    // Qt makes from the program's name; Qt also ends the launch feedback once a window shows.
    EXPECT_EQ(keys.value("StartupWMClass"), "Tessark");
    EXPECT_EQ(keys.value("StartupNotify"), "true");
}

TEST(DesktopIntegration, DesktopEntryNamesAndDescribesTheProgramInCzechBesideEnglish)
{
    const auto keys = readEntry();
    ASSERT_FALSE(keys.isEmpty()) << "cannot read " << entryPath.toStdString();
    for (const char* key : {"Name", "GenericName", "Comment"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(keys.value(key).isEmpty());
        EXPECT_FALSE(keys.value(QString(key) + "[cs]").isEmpty());
    }
    // The Czech description is a translation, not a copy of the English one, and is written with
    // diacritics, as the entries around it in a menu are.
    EXPECT_NE(keys.value("Comment[cs]"), keys.value("Comment"));
    EXPECT_EQ(keys.value("GenericName[cs]"), QString::fromUtf8("Editor hexagon\u00e1ln\u00edch map"));
}

TEST(DesktopIntegration, TheIconResourceIs32x32InAtMost16Colours)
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

TEST(DesktopIntegration, SoftwareCentreEntryPassesAppstreamValidationAndNamesTheDesktopEntry)
{
    const QString validator = QStandardPaths::findExecutable("appstreamcli");
    if (validator.isEmpty())
        GTEST_SKIP() << "appstreamcli not found on PATH (Debian's appstream)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The screenshot and home page are not fetched: the tests run without a network.
    p.start(validator, {"validate", "--pedantic", "--no-net", "--no-color", metainfoPath});
    ASSERT_TRUE(p.waitForFinished(30000)) << "appstreamcli did not finish";
    const QString output = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    // Pedantic remarks are printed as "P:", infos as "I:"; a clean entry has none.
    EXPECT_FALSE(output.contains(QRegularExpression("^[EWIP]: ", QRegularExpression::MultilineOption)))
        << output.toStdString();

    // Software centres start the program through the desktop entry of the same id.
    QFile f(metainfoPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    const QString id = QFileInfo(entryPath).completeBaseName();
    EXPECT_TRUE(xml.contains("<id>" + id + "</id>")) << id.toStdString();
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"));
}

TEST(DesktopIntegration, TheIconIsDrawnAtEverySizeADesktopAsksForWithoutSmoothing)
{
    // The colours of the drawing: a pixel of any other colour, or half transparent, is a blend
    // of two of them, a blurred edge.
    const QSet<QRgb> palette = {0x202028, 0x3a7dc9, 0x2e7a2e, 0x6cb03c, 0xe3c86e, 0xf4f4f0, 0xb0b8a8, 0x702828};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString path = QString(TESSARK_BINARY_DIR "/resources/icons/%1x%1/tessark.png").arg(size);
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size));
        QSet<QRgb> colours;
        int blended = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb c = icon.pixel(x, y);
                if (qAlpha(c) == 0)
                    continue;
                colours.insert(c & 0xFFFFFF);
                if (qAlpha(c) != 255 || !palette.contains(c & 0xFFFFFF))
                    ++blended;
            }
        EXPECT_EQ(blended, 0);
        // Every hex colour shows, even at the smallest size.
        for (const QRgb hex : {0x3a7dc9, 0x2e7a2e, 0x6cb03c, 0xe3c86e})
            EXPECT_TRUE(colours.contains(hex)) << std::hex << hex;
        // The castle reads at every size, the smallest too: a wall, not a dot, and a door.
        EXPECT_GE(pixelsOf(icon, 0xf4f4f0), size * size / 40);
        EXPECT_GE(pixelsOf(icon, 0x702828), 4);
    }
}

TEST(DesktopIntegration, WindowsOfferEveryIconSizeTheDesktopHasWithTheProgramsOwnPictureAt32)
{
    CreateForms();
    const QIcon icon = Application->windowIcon();
    QList<int> sizes;
    for (const QSize& size : icon.availableSizes())
        sizes << size.width();
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, QList<int>({16, 22, 24, 32, 48, 64, 128, 256}));
    EXPECT_EQ(icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(":/tessark.png").convertToFormat(QImage::Format_ARGB32));
    const QImage small(TESSARK_BINARY_DIR "/resources/icons/16x16/tessark.png");
    EXPECT_EQ(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32),
              small.convertToFormat(QImage::Format_ARGB32));
    DestroyForms();
}
