#include "app/startup.h"

#include "app/main_form.h"
#include "dialogs/dotazy_dialogu.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/application.h"
#include "memory/memory_reserve.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QtMessageHandler passed_on = nullptr;
// Only what the log context points at is kept; its texts are static in Qt.
struct Held {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};
QList<Held>* held = nullptr;

// The display the program was told to use; empty when none.
QByteArray display_named()
{
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const QByteArray display = qgetenv(name); !display.isEmpty())
            return display;
    return qEnvironmentVariableIsSet("WAYLAND_SOCKET") ? QByteArray("WAYLAND_SOCKET") : QByteArray();
}

// Qt ends the program when its window system cannot be reached. With a display named, what Qt
// said about it goes first, since the cause lies there.
[[noreturn]] void no_window_system(const QString& text)
{
    const QByteArray display = display_named();
    if (!display.isEmpty()) {
        for (const Held& h : std::as_const(*held))
            std::fprintf(stderr, "%s\n", h.text.toLocal8Bit().constData());
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    if (!TMemoryReserve::RoomLeft())
        std::fputs("Tessark nelze spustit: nedostatek pameti.\n", stderr);
    else if (!display.isEmpty())
        std::fprintf(stderr, "Tessark se nemohl spojit s grafickym displejem %s.\n", display.constData());
    else
        std::fputs("Tessark potrebuje graficky displej (X11 nebo Wayland) a zadny nenasel.\n"
                   "Spustte jej v grafickem prostredi.\n",
                   stderr);
    std::_Exit(1);
}

void hold_back(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        no_window_system(text);
    held->append({type, context.file, context.line, context.function, context.category, text});
}

template <class T>
void destroy(T*& form)
{
    delete form;
    form = nullptr;
}

} // namespace

void CreateForms()
{
    // Every window without an icon of its own shows this one: map windows, dialogs, message boxes.
    // It comes in every size the desktop is given, so that none is scaled from another.
    QIcon icon(":/tessark.png");
    for (const QString& size : QDir(":/icons").entryList())
        icon.addFile(":/icons/" + size + "/tessark.png");
    Application->setWindowIcon(icon);
    MainForm = new TMainForm;
    MapaDlg = new TMapaDlg;
    MistoDlg = new TMistoDlg;
    HexDlg = new THexDlg;
    PopisekDlg = new TPopisekDlg;
    TDotazyDialogu::Nastav();
}

// main comes here after an exception too, when some forms may not have been created; deleting a
// null pointer does nothing.
void DestroyForms()
{
    destroy(PopisekDlg);
    destroy(HexDlg);
    destroy(MistoDlg);
    destroy(MapaDlg);
    destroy(MainForm);
}

QTranslator* LoadQtCatalogue() { return LoadQtCatalogue(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

QTranslator* LoadQtCatalogue(const QString& folder)
{
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    // Short-circuits, so a catalogue that failed to load is not installed.
    if (!catalogue->load(QStringLiteral("qtbase_cs"), folder) || !QCoreApplication::installTranslator(catalogue)) {
        delete catalogue;
        return nullptr;
    }
    // Dates and numbers in Qt's dialogs follow the language of their texts.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    return catalogue;
}

void ExpectDisplay()
{
    // Must exist before the handler is installed, as hold_back appends to it unchecked.
    held = new QList<Held>;
    passed_on = qInstallMessageHandler(hold_back);
}

void DisplayFound()
{
    // Restored before the replay; otherwise each message would go to hold_back again and be
    // appended to the list being walked.
    qInstallMessageHandler(passed_on);
    for (const Held& h : std::as_const(*held))
        qt_message_output(h.type, QMessageLogContext(h.file, h.line, h.function, h.category), h.text);
    delete std::exchange(held, nullptr);
}
