/*
 * Tests start-up in two ways: some tests call the catalogue loader and the form functions in this
 * process, others run the built program as a child and judge it by exit status and standard error.
 * The in-process tests touch what the whole process shares, namely the translator, the default
 * locale, the forms and the message box hook, so they put these back at their end. The child's
 * environment and limits are set for the child alone, and the test process keeps its own.
 */
#include "app/startup.h"

#include "app/main_form.h"
#include "base/econvert_error.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/application.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <grp.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The dialog is built anew on each call, so its title is looked up with whatever translator is
// installed at that moment.
QString colour_chooser_title()
{
    QColorDialog chooser;
    return chooser.windowTitle();
}

QStringList system_menu_entries()
{
    QMdiSubWindow window;
    QStringList entries;
    // Separators carry no text and are left out, so that the English and Czech lists can be
    // compared entry by entry.
    for (const QAction* a : window.systemMenu()->actions())
        if (!a->isSeparator())
            entries << a->text();
    return entries;
}

TEST(Startup, QtsOwnTextsComeOutInCzechFromTheInstalledCatalogue)
{
    // A default-constructed QLocale is a copy of the current default, kept because loading the
    // catalogue replaces that default.
    const QLocale before;
    const QString english_title = colour_chooser_title();
    const QStringList english_menu = system_menu_entries();
    ASSERT_EQ(english_title, "Select Color");

    // The translator is also a child of the application; deleting it here takes it off the
    // parent's list, so it is not deleted twice.
    std::unique_ptr<QTranslator> catalogue(LoadQtCatalogue());
    ASSERT_NE(catalogue, nullptr) << "no qtbase_cs.qm in "
                                  << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
                                  << "; install qt6-translations-l10n (scripts/install-deps)";
    EXPECT_EQ(colour_chooser_title(), "Vybrat barvu");
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    // Qt's own formatting is Czech; the program's conversion of numbers is not Qt's and stays.
    EXPECT_EQ(QLocale().toString(1500), QString::fromUtf8("1\u00a0500"));
    EXPECT_EQ(IntToStr(-1500), "-1500");
    EXPECT_EQ(StrToInt("1500"), 1500);
    EXPECT_THROW(StrToInt("1 500"), EConvertError);
    const QStringList czech_menu = system_menu_entries();
    ASSERT_EQ(czech_menu.size(), english_menu.size());
    for (qsizetype i = 0; i < czech_menu.size(); ++i)
        EXPECT_NE(czech_menu[i], english_menu[i]) << english_menu[i].toStdString();

    // The program's own texts are not Qt's and stay exactly as they are.
    CreateForms();
    // The forms are created while the Czech catalogue is installed, so a text of theirs that went
    // through it would show up changed.
    EXPECT_EQ(MapaDlg->OKBtn->text(), "OK");
    EXPECT_EQ(MapaDlg->CancelBtn->text(), "Zrusit");
    EXPECT_EQ(HexDlg->BarvaBtn->text(), "Barva Vyplne >>>");
    EXPECT_EQ(MainForm->windowTitle(), "MainForm");
    DestroyForms();

    // Deleting a QTranslator also removes it from the application. The default locale is separate
    // and has to be set back by hand.
    catalogue.reset();
    QLocale::setDefault(before);
    EXPECT_EQ(colour_chooser_title(), english_title);
}

TEST(Startup, WithoutTheCatalogueQtsTextsStayInEnglishAndNothingIsSaid)
{
    int boxes = 0;
    // The hook counts each box and answers it at once. It refers to a local variable, so it is
    // cleared before the test returns.
    TApplication::MessageBoxAnswer = [&](const String&, const String&) { return ++boxes, IDOK; };
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());

    const QLocale before;
    // A folder without the catalogue and a folder that does not exist both fail in load, before
    // the default locale is touched.
    EXPECT_EQ(LoadQtCatalogue(empty.path()), nullptr);
    EXPECT_EQ(LoadQtCatalogue(empty.path() + "/missing"), nullptr);
    EXPECT_EQ(colour_chooser_title(), "Select Color");
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(QLocale(), before);
    TApplication::MessageBoxAnswer = nullptr;
}

TEST(Startup, EveryWindowShowsTheProgramsIcon)
{
    const auto picture
        = [](const QIcon& icon) { return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage icon = QImage(":/tessark.png").convertToFormat(QImage::Format_ARGB32);
    // Two null images compare equal, so an icon that failed to load must be ruled out first.
    ASSERT_FALSE(icon.isNull());
    CreateForms();
    const QWidget* windows[] = {MainForm, MapaDlg, MistoDlg, HexDlg, PopisekDlg};
    for (const QWidget* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_EQ(picture(window->windowIcon()), icon);
    }
    // A map window has no icon of its own.
    QMdiSubWindow map_window;
    // For a window without an icon windowIcon falls back to the application's, which CreateForms
    // has set.
    EXPECT_EQ(picture(map_window.windowIcon()), icon);
    DestroyForms();
}

// Started over ssh or from a text console: no window system at all.
TEST(Startup, WithoutADisplayTheProgramSaysSoInCzechAndEndsWithStatusOne)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: an inherited value such as offscreen would let the child start
    // without any display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(TESSARK_PROGRAM, QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not aborted";
    EXPECT_EQ(program.exitCode(), 1);
    // The whole output is compared, so a message of Qt's own that slipped through would fail here.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()),
              "Tessark potrebuje graficky displej (X11 nebo Wayland) a zadny nenasel.\n"
              "Spustte jej v grafickem prostredi.\n");
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

// Whether a user other than the owner may run the program: every folder on its way is searchable.
bool others_may_run(const QString& program)
{
    // For /a/b/prog this looks at prog, /a/b and /a; the root ends the loop and is not looked at.
    for (QFileInfo at(program); !at.isRoot(); at = QFileInfo(at.absolutePath()))
        if (!(at.permissions() & QFile::ExeOther))
            return false;
    return true;
}

// Where the program cannot start it says why in Czech and ends with status 1, never waiting for
// a thread or a display that cannot come.
TEST(Startup, WhereTheProgramCannotStartItSaysTrulyWhy)
{
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer's shadow memory cannot live under an address space limit.
    constexpr bool kMemoryLimitWorks = false;
#else
    constexpr bool kMemoryLimitWorks = true;
#endif
    const struct {
        const char* what;
        // Run in the child before the program: 0 when it is set up.
        int (*limit)();
        const char* display;
        const char* last_line;
    } cases[] = {
        // Root's own threads are not counted, so the program runs as nobody there.
        {"no threads",
         [] {
             // Groups go first and the user last, since a process that has given up root may no
             // longer change the others.
             if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                 return 1;
             // Linux counts threads against this limit, so the program's main thread alone uses it
             // up.
             const rlimit one{1, 1};
             return ::setrlimit(RLIMIT_NPROC, &one);
         },
         nullptr, "Tessark nelze spustit: system nedovoli spustit dalsi vlakno (limit poctu procesu)."},
        {"no memory",
         [] {
             // 120 shifted by 20 bits is 120 MiB of address space.
             const rlimit little{rlim_t(120) << 20, rlim_t(120) << 20};
             return ::setrlimit(RLIMIT_AS, &little);
         },
         nullptr, "Tessark nelze spustit: nedostatek pameti."},
        {"a display that cannot be reached", [] { return 0; }, ":9999",
         "Tessark se nemohl spojit s grafickym displejem :9999."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (QString(c.what) == "no memory" && !kMemoryLimitWorks)
            continue;
        if (QString(c.what) == "no threads" && ::geteuid() == 0 && !others_may_run(TESSARK_PROGRAM)) {
            RecordProperty("not_run", "no threads: the user nobody cannot reach the program");
            continue;
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
            environment.remove(name);
        if (c.display) {
            // With xcb forced, Qt tries the X display named here, whatever platform the tests
            // themselves run on.
            environment.insert("DISPLAY", c.display);
            environment.insert("QT_QPA_PLATFORM", "xcb");
        }
        program.setProcessEnvironment(environment);
        const auto limit = c.limit;
        // The modifier runs in the child between fork and exec, and the limits last through exec.
        // Status 99 differs from the expected 1, so a failed set-up cannot pass for a refusal to
        // start.
        program.setChildProcessModifier([limit] {
            if (limit() != 0)
                ::_exit(99);
        });
        program.start(TESSARK_PROGRAM, QStringList());
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program waits";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not aborted";
        EXPECT_EQ(program.exitCode(), 1);
        const QStringList said = QString::fromUtf8(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(said.isEmpty());
        // Just the last line is compared, because libraries may print before it.
        EXPECT_EQ(said.constLast().toStdString(), c.last_line);
        if (c.display) {
            EXPECT_TRUE(said.size() > 1) << "what Qt said about the display was dropped";
        }
    }
}

} // namespace
