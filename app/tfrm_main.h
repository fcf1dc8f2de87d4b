#pragma once

#include "app/actionlist.h"
#include "app/keyrouter.h"
#include "app/statesteps.h"
#include "fontdialog/fontdialog.h"
#include "platform/fontrecord.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class EditState;
class QKeyEvent;
class QLabel;
class QMenuBar;
class StatusBar;
class TMenu;
class TTntLabel;
class TTntMemo;

class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Main(StateSteps steps = defaultStateSteps(), QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    TTntMemo *mem_Text = nullptr;
    TTntLabel *TntLabel1 = nullptr;
    StatusBar *StatusBar1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;

    ActionList ActionList1;
    TAction *act_MaxFont = nullptr;
    TAction *FontEdit1 = nullptr;
    TAction *FileExit1 = nullptr;
    TAction *EditCopy1 = nullptr;
    TAction *EditPaste1 = nullptr;
    TAction *EditSelectAll1 = nullptr;
    TAction *act_Clear = nullptr;
    TAction *act_Google = nullptr;

    TMenu *PopupMenu1() const { return m_popupMenu.get(); }
    const QList<TMenu *> &mainMenus() const { return m_mainMenuList; }

    const QString &appDir() const { return AppDir; }
    QString sizePanelText() const;
    QString hintPanelText() const;

    // The font dialog's font, which start-up sets from the text box after reading its state.
    const FontRecord &fontDialogFont() const { return FontEdit1Dialog.Font; }
    TFontDialog FontEdit1Dialog;

    // Shows the window in the state FormCreate left it in, normal or maximised.
    void showInitialState();

    // Saves both files as a close does, reporting a failure on standard error only: the
    // session is ending and nobody is there to answer a box. Returns whether both saved.
    bool saveAtSessionEnd();

    // Offers a key pressed in the text box to the menus and actions.
    RouteResult routeKey(const QKeyEvent &event);
    const RouteResult &lastRoute() const { return m_lastRoute; }
    // Opens the text box's context menu at a global position.
    void popupContextMenu(const QPoint &globalPos);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createActions();
    void createMenus();
    void createStatusLine();
    void connectHints(QMenu *menu);
    std::function<void()> handlerFor(const QString &itemName);
    std::function<void()> executeHandler(const QString &actionName);
    std::function<bool()> standardUpdate(ActionKind kind);
    TTntMemo *editTarget() const;

    void runStep(const StateStep &step);
    void FormCreate();
    void FormClose();
    void FitMaxFont();
    void layOutHidden();

    void act_MaxFontExecute();
    void act_ClearExecute();
    void act_GoogleExecute();
    bool act_GoogleUpdate() const;
    void FontEdit1Execute();
    void FontEdit1BeforeExecute();
    void FontEdit1Accept();
    void R1Click();
    void A1Click();

    StateSteps m_steps;
    std::unique_ptr<TMenu> m_popupMenu;
    std::vector<std::unique_ptr<TMenu>> m_mainMenus;
    QList<TMenu *> m_mainMenuList;
    EditState *m_editState = nullptr;
    QString AppDir;
    RouteResult m_lastRoute;
};

// The one main window, set as soon as its construction begins.
extern Tfrm_Main *frm_Main;
