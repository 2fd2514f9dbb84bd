/*
 * Checks what start-up gives the user: Qt's own texts in Czech or, lacking the catalogue, in
 * English, the icon on the windows, and a plain message when there is no display. The first three
 * tests work inside this process and share its translators, default locale and global forms, so
 * they put back what they change. The last one runs the built program as a child and judges it by
 * exit status and output.
 */
#include "app/startup.h"

#include "app/main_form.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/application.h"
#include "graphics/econvert_error.h"

#include <QColorDialog>
#include <QImage>
#include <QLibraryInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A new dialog on each call, because the title is translated when the dialog is built and an older
// one could keep its former language.
QString colour_chooser_title()
{
    QColorDialog chooser;
    return chooser.windowTitle();
}

QStringList system_menu_entries()
{
    QMdiSubWindow window;
    QStringList entries;
    // Separators carry no text to translate, so they are left out.
    for (const QAction* a : window.systemMenu()->actions())
        if (!a->isSeparator())
            entries << a->text();
    return entries;
}

TEST(Startup, QtsOwnTextsComeOutInCzechFromTheInstalledCatalogue)
{
    // Keeps the default locale of this moment, to be put back at the end.
    const QLocale before;
    const QString english_title = colour_chooser_title();
    const QStringList english_menu = system_menu_entries();
    // The starting point must be English, or the later comparisons would prove nothing.
    ASSERT_EQ(english_title, "Select Color");

    std::unique_ptr<QTranslator> catalogue(LoadQtCatalogue());
    ASSERT_NE(catalogue, nullptr) << "no qtbase_cs.qm in "
                                  << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
                                  << "; install qt6-translations-l10n (scripts/install-deps)";
    EXPECT_EQ(colour_chooser_title(), "Vybrat barvu");
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    // Qt's own formatting is Czech; the program's conversion of numbers is not Qt's and stays.
    EXPECT_EQ(QLocale().toString(1500), QString::fromUtf8("1\u00a0500"));
    // Under the Czech locale Qt groups 1500 with a no-break space, while these conversions write
    // no grouping and refuse a grouped number.
    EXPECT_EQ(IntToStr(-1500), "-1500");
    EXPECT_EQ(StrToInt("1500"), 1500);
    EXPECT_THROW(StrToInt("1 500"), EConvertError);
    const QStringList czech_menu = system_menu_entries();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(czech_menu.size(), english_menu.size());
    for (qsizetype i = 0; i < czech_menu.size(); ++i)
        EXPECT_NE(czech_menu[i], english_menu[i]) << english_menu[i].toStdString();

    // The program's own texts are not Qt's and stay exactly as they are.
    CreateForms();
    EXPECT_EQ(MapaDlg->OKBtn->text(), "OK");
    EXPECT_EQ(MapaDlg->CancelBtn->text(), "Zrusit");
    EXPECT_EQ(HexDlg->BarvaBtn->text(), "Barva Vyplne >>>");
    EXPECT_EQ(MainForm->windowTitle(), "MainForm");
    DestroyForms();

    // Destroying a QTranslator also takes it out of the application, so new dialogs are English
    // again; the default locale is separate and needs its own reset.
    catalogue.reset();
    QLocale::setDefault(before);
    EXPECT_EQ(colour_chooser_title(), english_title);
}

TEST(Startup, WithoutTheCatalogueQtsTextsStayInEnglishAndNothingIsSaid)
{
    int boxes = 0;
    // Counts each box and answers it, so an unexpected one shows up in the count instead of
    // waiting for a click.
    TApplication::MessageBoxAnswer = [&](const String&, const String&) { return ++boxes, IDOK; };
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());

    const QLocale before;
    EXPECT_EQ(LoadQtCatalogue(empty.path()), nullptr);
    // A directory without the catalogue and a path that does not exist must end alike, with null.
    EXPECT_EQ(LoadQtCatalogue(empty.path() + "/missing"), nullptr);
    EXPECT_EQ(colour_chooser_title(), "Select Color");
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(QLocale(), before);
    // The handler refers to the local counter and must not outlive it.
    TApplication::MessageBoxAnswer = nullptr;
}

TEST(Startup, EveryWindowShowsTheProgramsIcon)
{
    // Images are equal only if their formats match too, so both sides are converted to the same
    // one.
    const auto picture
        = [](const QIcon& icon) { return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage icon = QImage(":/tessark.png").convertToFormat(QImage::Format_ARGB32);
    // Null images compare equal, so with the resource missing, windows without an icon would pass.
    ASSERT_FALSE(icon.isNull());
    CreateForms();
    const QWidget* windows[] = {MainForm, MapaDlg, MistoDlg, HexDlg, PopisekDlg};
    for (const QWidget* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_EQ(picture(window->windowIcon()), icon);
    }
    // A map window has no icon of its own.
    QMdiSubWindow map_window;
    // Without an icon of its own a widget reports the application's, which is what is compared
    // here.
    EXPECT_EQ(picture(map_window.windowIcon()), icon);
    DestroyForms();
}

// Started over ssh or from a text console: no window system at all.
TEST(Startup, WithoutADisplayTheProgramSaysSoInCzechAndEndsWithStatusOne)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the display or the Qt platform this test run uses, and
    // would start normally.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(TESSARK_PROGRAM, QStringList());
    // False also when the program could not be started, so the checks below always concern a real
    // run.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not aborted";
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()),
              "Tessark potrebuje graficky displej (X11 nebo Wayland) a zadny nenasel.\n"
              "Spustte jej v grafickem prostredi.\n");
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

} // namespace
