#pragma once

#include "app/child_form.h"
#include "app/main_form.h"
#include "app/startup.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

struct Message {
    String text;
    String caption;
    friend bool operator==(const Message&, const Message&) = default;
    friend void PrintTo(const Message& m, std::ostream* os) { *os << '"' << m.text << "\" / \"" << m.caption << '"'; }
};

// The program as start-up leaves it, its main window shown; message boxes and modal dialogs are
// answered here. The new-map dialog answers OK with the fields set by open(), the place dialog
// with misto_answer, every other dialog with Cancel.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other suites may have left dialogs of their own in the global pointers.
        DestroyForms();
        CreateForms();
        MainForm->show();
        aktivni_nastroj = 0;
        Application->Hint.clear();
        TApplication::MessageBoxAnswer = [this](const String& text, const String& caption) {
            messages.push_back({text, caption});
            return IDOK;
        };
        TForm::ModalAnswer = [this](TForm& form) {
            if (&form == MapaDlg)
                return mapa_answer ? mapa_answer() : mrOk;
            return &form == MistoDlg ? misto_answer : mrCancel;
        };
    }

    void TearDown() override
    {
        TApplication::MessageBoxAnswer = nullptr;
        TForm::ModalAnswer = nullptr;
        TSavePictureDialog::ExecuteAnswer = nullptr;
        DestroyForms();
        aktivni_nastroj = 0;
    }

    // "&Novy" with these fields in the new-map dialog; the new window, or null if none opened.
    TChildForm* open(const char* rows = "10", const char* columns = "10", const char* hex = "30")
    {
        mapa_answer = [=] {
            MapaDlg->VyskaEdit->setText(rows);
            MapaDlg->SirkaEdit->setText(columns);
            MapaDlg->HexEdit->setText(hex);
            return mrOk;
        };
        return open_as_answered();
    }

    // "&Novy" with the new-map dialog answered by mapa_answer.
    static TChildForm* open_as_answered()
    {
        const int before = MainForm->MDIChildCount();
        MainForm->New1->trigger();
        return MainForm->MDIChildCount() > before ? MainForm->ActiveMDIChild() : nullptr;
    }

    // The captions of the window menu's entries after its separator, one per map window opened.
    static std::vector<QString> window_entries()
    {
        std::vector<QString> entries;
        bool after_separator = false;
        for (const QAction* a : MainForm->Window1->actions()) {
            if (after_separator)
                entries.push_back(a->text());
            after_separator = after_separator || a->isSeparator();
        }
        return entries;
    }

    static void press(QAction* tool) { QTest::mouseClick(MainForm->ToolBar->widgetForAction(tool), Qt::LeftButton); }

    std::vector<Message> messages;
    std::function<int()> mapa_answer;
    int misto_answer = mrCancel;
};
