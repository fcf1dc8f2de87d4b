#include "app/tfrm_main.h"

#include "app/appfontstandin.h"
#include "app/editstate.h"
#include "app/menubararrow.h"
#include "app/statusbar.h"
#include "fit/fitmaxfont.h"
#include "links/aboutbox.h"
#include "links/manual.h"
#include "links/websearch.h"
#include "platform/apphint.h"
#include "platform/designedfonts.h"
#include "platform/errorbox.h"
#include "platform/hint.h"
#include "platform/screencursor.h"
#include "platform/shortcut.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>
#include <functional>

Tfrm_Main *frm_Main = nullptr;

namespace {
// Designed bounds of the window and of the label.
constexpr QRect kDesignedBounds(192, 114, 343, 202);
constexpr QRect kLabelBounds(0, 0, 335, 129);
} // namespace

Tfrm_Main::Tfrm_Main(StateSteps steps, QWidget *parent)
    : QMainWindow(parent), m_steps(std::move(steps))
{
    frm_Main = this;
    createControls();
    createActions();
    createMenus();
    createStatusLine();
    FormCreate();
}

Tfrm_Main::~Tfrm_Main()
{
    if (frm_Main == this)
        frm_Main = nullptr;
}

void Tfrm_Main::createControls()
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Zorbel"));
    setFont(designedWindowFont().toQFont());
    setGeometry(kDesignedBounds);

    // The window's font is drawn anyway; the application's is not in the first frame.
    mem_Text = builtWithAppFont(font(), [this] { return new TTntMemo(this); });
    mem_Text->setObjectName(QStringLiteral("mem_Text"));
    // Drawn when shown, unless the state file or the first fit brings another font first.
    mem_Text->keepFontRecord(designedTextBoxFont());
    mem_Text->setShortcutHandler([this](QKeyEvent *event) { return routeKey(*event).consumed; });
    mem_Text->setContextMenuHandler([this](const QPoint &at) { popupContextMenu(at); });
    setCentralWidget(mem_Text);
    m_editState = new EditState(*mem_Text, this);

    TntLabel1 = new TTntLabel(this);
    TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
    TntLabel1->setText(QStringLiteral("TntLabel1"));
    TntLabel1->setGeometry(kLabelBounds);
    TntLabel1->hide();

    mem_Text->setFocus();
}

void Tfrm_Main::createActions()
{
    for (const ActionSpec &row : actionSpecs()) {
        auto *action = new TAction(row, this);
        action->onExecute = std::bind_front(row.execute, this);
        if (row.update)
            action->onUpdate = std::bind_front(row.update, this);
        ActionList1.add(action);
    }
}

void Tfrm_Main::createMenus()
{
    MainMenu1 = menuBarWithLateArrow(*this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuSpec &row : mainMenuSpec()) {
        QMenu *qmenu = MainMenu1->addMenu(QString::fromUtf8(row.caption));
        qmenu->setObjectName(QString::fromLatin1(row.name));
        m_mainMenus.append(createMenu(qmenu, row.items));
    }
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1 = createMenu(popup, popupMenuSpec());
}

// A menu's items from its table. Each time the menu opens, its items' actions update.
TMenu *Tfrm_Main::createMenu(QMenu *qmenu, std::span<const MenuItemSpec> items)
{
    auto *menu = new TMenu(qmenu);
    buildMenu(*menu, items, ActionList1, *this);
    connect(qmenu, &QMenu::aboutToShow, menu, &TMenu::initiateActions);
    connectHints(qmenu);
    return menu;
}

// Each item carries the long half of its hint as its status tip. Qt sends that tip to the
// status line wherever the highlight goes, by mouse or by key, and an empty one when it
// leaves the items or lands on a menu title. (QMenu::hovered cannot stand in: for a
// drop-down of the menu bar Qt emits the bar's hovered too, for the same item.) Closing the
// menu empties the line.
void Tfrm_Main::connectHints(QMenu *menu)
{
    for (QAction *qaction : menu->actions())
        qaction->setStatusTip(longHint(qaction->property("hint").toString()));
    connect(menu, &QMenu::aboutToHide, this, [] { ApplicationHint::instance().setText({}); });
}

void Tfrm_Main::createStatusLine()
{
    StatusBar1 = new StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    QLabel *hintPanel = StatusBar1->panel(0);
    connect(&ApplicationHint::instance(), &ApplicationHint::changed, hintPanel, &QLabel::setText);
}

QString Tfrm_Main::sizePanelText() const
{
    return StatusBar1->panel(1)->text();
}

QString Tfrm_Main::hintPanelText() const
{
    return StatusBar1->panel(0)->text();
}

RouteResult Tfrm_Main::routeKey(const QKeyEvent &event)
{
    m_lastRoute = {};
    const bool completed = runGuarded([&] {
        m_lastRoute = routeShortCut(shortCutFromKeyEvent(event), PopupMenu1, m_mainMenus, ActionList1);
    });
    if (!completed)
        m_lastRoute.consumed = true; // a command that failed has still taken its key
    return m_lastRoute;
}

void Tfrm_Main::popupContextMenu(const QPoint &globalPos)
{
    PopupMenu1->qmenu->exec(globalPos);
}

void Tfrm_Main::runStep(const StateStep &step)
{
    if (step)
        step(*this, *mem_Text);
}

void Tfrm_Main::FormCreate()
{
    runGuarded([this] {
        AppDir = QCoreApplication::applicationDirPath() + u'/';
        mem_Text->setDoubleBuffered(true);
        runStep(m_steps.readPlacement);
        runStep(m_steps.readTextState);
        if (!mem_Text->text().isEmpty())
            prepareFirstFit(); // fitted below, once the window is laid out
        FontEdit1Dialog.Font.assign(mem_Text->fontRecord());
        layOutHidden();
        cutToFirstLine();
        FitMaxFont();
        mem_Text->setTextCursor(QTextCursor(mem_Text->document()));
    });
}

// The text becomes its line 0. A text of one line is already that, and setting it again
// would lay it out and place it again for nothing. The line is asked for in either case:
// a line too long to hand out fails here, whatever the count of lines.
void Tfrm_Main::cutToFirstLine()
{
    const QString first = mem_Text->lineText(0);
    if (mem_Text->document()->blockCount() > 1)
        mem_Text->setText(first);
}

// Measuring needs the text box at the size it will have when shown: lay the hidden
// window out now, at its normal bounds.
void Tfrm_Main::layOutHidden()
{
    ensurePolished();
    mem_Text->ensurePolished();
    if (layout())
        layout()->activate();
}

void Tfrm_Main::showInitialState()
{
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        show();
}

void Tfrm_Main::FitMaxFont()
{
    ::FitMaxFont(*mem_Text, *TntLabel1, *StatusBar1->panel(1));
}

void Tfrm_Main::act_MaxFontExecute()
{
    FitMaxFont();
}

void Tfrm_Main::act_ClearExecute()
{
    mem_Text->setText(QString()); // keeps the size; the panel keeps the last one shown
}

void Tfrm_Main::FileExit1Execute()
{
    close();
}

// The edit actions act on the focused control when it is an edit box, and disable
// themselves without one. The text box is the window's one edit box; the menu bar takes
// the focus while it is worked by keys.
bool Tfrm_Main::boxIsEditTarget() const
{
    return focusWidget() == mem_Text;
}

bool Tfrm_Main::EditCopy1Update() const
{
    return boxIsEditTarget() && m_editState->boxHasSelection();
}

void Tfrm_Main::EditCopy1Execute()
{
    mem_Text->copy();
}

bool Tfrm_Main::EditPaste1Update() const
{
    return boxIsEditTarget() && m_editState->clipboardHasText();
}

void Tfrm_Main::EditPaste1Execute()
{
    mem_Text->paste();
}

bool Tfrm_Main::EditSelectAll1Update() const
{
    return boxIsEditTarget() && m_editState->boxHasText();
}

void Tfrm_Main::EditSelectAll1Execute()
{
    mem_Text->selectAll();
}

// The whole text, all its lines, though the search takes the first line only.
bool Tfrm_Main::act_GoogleUpdate() const
{
    return m_editState->boxHasText();
}

void Tfrm_Main::act_GoogleExecute()
{
    HourglassCursor hourglass;
    searchWeb(mem_Text->lineText(0));
}

void Tfrm_Main::FontEdit1Execute()
{
    FontEdit1BeforeExecute();
    if (FontEdit1Dialog.Execute(this))
        FontEdit1Accept();
}

void Tfrm_Main::FontEdit1BeforeExecute()
{
    FontEdit1Dialog.Font.assign(mem_Text->fontRecord());
}

// The box takes the chosen font as it is: no refit, and the panel keeps the last size.
void Tfrm_Main::FontEdit1Accept()
{
    mem_Text->setFontRecord(FontEdit1Dialog.Font);
}

void Tfrm_Main::R1Click()
{
    openManual(AppDir);
}

void Tfrm_Main::A1Click()
{
    showAboutBox(this);
}

void Tfrm_Main::FormClose()
{
    runStep(m_steps.writePlacement);
    runStep(m_steps.writeTextState);
}

bool Tfrm_Main::saveAtSessionEnd()
{
    try {
        FormClose();
        return true;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zorbel: %s\n", e.what());
        return false;
    }
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    // A failed save keeps the window open; the next close tries both files again.
    if (runGuarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

void Tfrm_Main::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ThemeChange)
        followDesktopFont(); // Qt stops following it once the text box's build set it
    QMainWindow::changeEvent(event);
}

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shown, the program waits for a line: what its first fit reads is read meanwhile.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [] { prepareFirstFit(); });
}
