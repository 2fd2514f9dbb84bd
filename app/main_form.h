#pragma once

#include "forms/save_picture_dialog.h"

#include <QMainWindow>

#include <cstdint>

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;
class TChildForm;

// The frame window: the menu, the tool bar with the four tools, the status line that shows the
// long hints, and the area that holds the map windows. It refers to no map window of its own:
// they are reached through the area's list (their count and the active one).
class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* ClientArea;
    QToolBar* ToolBar;
    QStatusBar* StatusBar;
    TSavePictureDialog SaveDlg;

    QAction* Sipka;
    QAction* Vymaz;
    QAction* Popisek;
    QAction* Vez;
    QActionGroup* Nastroje;

    QMenu* File1;
    QAction* New1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* Close1;
    QAction* Print1;
    QAction* PrintSetup1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* Undo1;
    QAction* Repeatcommand1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Object1;
    QMenu* View1;
    QAction* Tools1;
    QMenu* Window1;
    QAction* NewWindow1;
    QAction* Tile1;
    QAction* Cascade1;
    QAction* ArrangeAll1;
    QMenu* Help1;
    QAction* Contents1;
    QAction* Index1;
    QAction* About1;

    void FormCreate();
    void ApplicationHint();
    void Exit1Click();
    void Tile1Click();
    void Cascade1Click();
    void Tools1Click();
    void SipkaClick();
    void VymazClick();
    void PopisekClick();
    void VezClick();

    // Map windows.
    void New1Click();
    void Close1Click();
    void SaveAs1Click();
    // Bound to nothing.
    void Redraw1Click();

    int MDIChildCount() const;
    // The map window that has or last had the focus; null when none is open.
    TChildForm* ActiveMDIChild() const;

    // The window's outer rectangle moved, and where it must be shrunk, into the area.
    static QRect FitInto(const QRect& window, const QRect& area);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void build_menu();
    void build_tool_bar();
    void on_click(QAction* action, void (TMainForm::*handler)());
    void fit_frame();
    bool framed_ = false;
    bool placed_ = false;
    // The size with the frame: as given, or as much of it as the screen holds.
    QSize outer_{581, 404};
    QPoint placed_at_;
};

// The active tool: 0 none, 1 select, 2 delete, 3 label, 4 place. Only the tool buttons set it.
extern std::int8_t aktivni_nastroj;
extern TMainForm* MainForm;
