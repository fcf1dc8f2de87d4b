#pragma once

#include "app/actionlist.h"
#include "app/keyrouter.h"
#include "app/menus.h"
#include "app/statesteps.h"
#include "fontdialog/fontdialog.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <span>

class EditState;
class QKeyEvent;
class QMenu;
class QMenuBar;
class StatusBar;
class TTntLabel;
class TTntMemo;

// The main window: the text box, the hidden label the fitting measures on, the status line,
// the menus and the action list. They are all its own; tests and the accessibility tree
// find them by their object names.
class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Main(StateSteps steps = defaultStateSteps(), QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    const QString &appDir() const { return AppDir; }
    QString sizePanelText() const;
    QString hintPanelText() const;

    // The font dialog's font, which start-up sets from the text box after reading its state.
    const FontRecord &fontDialogFont() const { return FontEdit1Dialog.Font; }

    // Shows the window in the state FormCreate left it in, normal or maximised.
    void showInitialState();

    // Saves both files as a close does, reporting a failure on standard error only: the
    // session is ending and nobody is there to answer a box. Returns whether both saved.
    bool saveAtSessionEnd();

    // Where the last key pressed in the text box went.
    const RouteResult &lastRoute() const { return m_lastRoute; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createActions();
    void createMenus();
    TMenu *createMenu(QMenu *qmenu, std::span<const MenuItemSpec> items);
    void createStatusLine();
    void connectHints(QMenu *menu);

    // The rows of the action list, in the order of Command, and of the menus; each names
    // the handler it runs (app/actionlist.cpp, app/menus.cpp).
    static std::span<const ActionSpec, kCommandCount> actionSpecs();
    static std::span<const MenuSpec> mainMenuSpec();
    static std::span<const MenuItemSpec> popupMenuSpec();

    // Offers a key pressed in the text box to the menus and actions.
    RouteResult routeKey(const QKeyEvent &event);
    // Opens the text box's context menu at a global position.
    void popupContextMenu(const QPoint &globalPos);

    void runStep(const StateStep &step);
    void FormCreate();
    void FormClose();
    void FitMaxFont();
    void cutToFirstLine();
    void layOutHidden();

    // The commands' handlers.
    void act_MaxFontExecute();
    void FontEdit1Execute();
    void FileExit1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void EditSelectAll1Execute();
    void act_ClearExecute();
    void act_GoogleExecute();
    bool boxIsEditTarget() const;
    bool EditCopy1Update() const;
    bool EditPaste1Update() const;
    bool EditSelectAll1Update() const;
    bool act_GoogleUpdate() const;
    void FontEdit1BeforeExecute();
    void FontEdit1Accept();
    void R1Click();
    void A1Click();

    TTntMemo *mem_Text = nullptr;
    TTntLabel *TntLabel1 = nullptr;
    StatusBar *StatusBar1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QList<TMenu *> m_mainMenus;
    TMenu *PopupMenu1 = nullptr;
    ActionList ActionList1;
    EditState *m_editState = nullptr;
    TFontDialog FontEdit1Dialog;

    StateSteps m_steps;
    QString AppDir;
    RouteResult m_lastRoute;
};

// The one main window, set as soon as its construction begins.
extern Tfrm_Main *frm_Main;
