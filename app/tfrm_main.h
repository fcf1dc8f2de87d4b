#pragma once

#include "platform/fontrecord.h"

#include <QMainWindow>
#include <QString>
#include <functional>

class QLabel;
class StatusBar;
class TTntLabel;
class TTntMemo;
class Tfrm_Main;

// The four steps that carry state from one run to the next; tests replace them.
struct StateSteps
{
    std::function<void(Tfrm_Main &)> readPlacement;
    std::function<void(Tfrm_Main &)> readTextState;
    std::function<void(Tfrm_Main &)> writePlacement;
    std::function<void(Tfrm_Main &)> writeTextState;
};

StateSteps defaultStateSteps();

class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Main(StateSteps steps = defaultStateSteps(), QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    TTntMemo *mem_Text = nullptr;
    TTntLabel *TntLabel1 = nullptr;
    StatusBar *StatusBar1 = nullptr;

    const QString &appDir() const { return AppDir; }
    QString sizePanelText() const;
    QString hintPanelText() const;

    // Shows the window in the state FormCreate left it in, normal or maximised.
    void showInitialState();

    void act_MaxFontExecute();

    // The font dialog's font, which start-up sets from the text box after reading its state.
    FontRecord &fontDialogFont() { return m_fontDialogFont; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void FormCreate();
    void FormClose();
    void FitMaxFont();
    void layOutHidden();

    StateSteps m_steps;
    FontRecord m_fontDialogFont;
    QString AppDir;
};

// The one main window, set as soon as its construction begins.
extern Tfrm_Main *frm_Main;
