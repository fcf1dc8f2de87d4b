#include "app/tfrm_main.h"

#include "app/statusbar.h"
#include "fit/fitmaxfont.h"
#include "platform/errorbox.h"
#include "platform/fontrecord.h"
#include "platform/tntlabel.h"
#include "platform/tntmemo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QTextCursor>

Tfrm_Main *frm_Main = nullptr;

namespace {
// Designed bounds of the window, and the fonts of the design.
constexpr QRect kDesignedBounds(192, 114, 343, 202);
const QString kFormFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString kTextFace = QStringLiteral("ＭＳ Ｐ明朝");
constexpr int kFormFontHeight = -12;
constexpr int kTextFontHeight = -80;
} // namespace

Tfrm_Main::Tfrm_Main(StateSteps steps, QWidget *parent)
    : QMainWindow(parent), m_steps(std::move(steps))
{
    frm_Main = this;
    createControls();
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
    setFont(FontRecord::make(kFormFace, kFormFontHeight, SHIFTJIS_CHARSET, clWindowText).toQFont());
    setGeometry(kDesignedBounds);

    mem_Text = new TTntMemo(this);
    mem_Text->setObjectName(QStringLiteral("mem_Text"));
    mem_Text->setFontRecord(FontRecord::make(kTextFace, kTextFontHeight, SHIFTJIS_CHARSET, clWindowText));
    setCentralWidget(mem_Text);

    TntLabel1 = new TTntLabel(this);
    TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
    TntLabel1->setText(QStringLiteral("TntLabel1"));
    TntLabel1->setGeometry(0, 0, 335, 129);
    TntLabel1->hide();

    StatusBar1 = new StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    mem_Text->setFocus();
}

QString Tfrm_Main::sizePanelText() const
{
    return StatusBar1->panel(1)->text();
}

QString Tfrm_Main::hintPanelText() const
{
    return StatusBar1->panel(0)->text();
}

void Tfrm_Main::FormCreate()
{
    runGuarded([this] {
        AppDir = QCoreApplication::applicationDirPath() + u'/';
        mem_Text->setDoubleBuffered(true);
        m_steps.readPlacement(*this);
        m_steps.readTextState(*this);
        layOutHidden();
        mem_Text->setText(mem_Text->lineText(0));
        FitMaxFont();
        QTextCursor start(mem_Text->document());
        mem_Text->setTextCursor(start);
    });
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

void Tfrm_Main::FormClose()
{
    m_steps.writePlacement(*this);
    m_steps.writeTextState(*this);
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    // A failed save keeps the window open; the next close tries both files again.
    if (runGuarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}
