#include "app/startup.h"

#include "app/main_form.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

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
    Application->setWindowIcon(QIcon(":/tessark.png"));
    MainForm = new TMainForm;
    MapaDlg = new TMapaDlg;
    MistoDlg = new TMistoDlg;
    HexDlg = new THexDlg;
    PopisekDlg = new TPopisekDlg;
}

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
    if (!catalogue->load(QStringLiteral("qtbase_cs"), folder) || !QCoreApplication::installTranslator(catalogue)) {
        delete catalogue;
        return nullptr;
    }
    // Dates and numbers in Qt's dialogs follow the language of their texts.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    return catalogue;
}
