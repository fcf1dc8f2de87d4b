/*
 * Builds a fixed-size modal dialog in code and turns two of its labels into links. The constructor
 * scales a table of design coordinates to the screen, creates the panel first because the labels
 * are its children, and installs the dialog as event filter on both link labels. Mouse events on
 * those labels pass through the filter, which pairs a press with its release and then hands the
 * label's text to the shell. The close button, its default action and Escape all end in accept,
 * which returns from the exec call in showAboutBox.
 */
#include "links/aboutbox.h"

#include "links/appicon.h"
#include "links/maker.h"
#include "links/version.h"
#include "platform/fontrecord.h"
#include "platform/hint.h"
#include "platform/muldiv.h"
#include "platform/shellopen.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Design sizes at 96 pixels per inch.
constexpr int kDesignPixelsPerInch = 96;
// Positions are relative to the parent widget. The icon and labels lie in Panel1, so the icon at
// 15,15 appears at 22,22 in the dialog. The button belongs to the dialog itself and starts at 133,
// below the panel's end at 7 + 122 = 129.
constexpr QSize kClient{232, 161};
constexpr QRect kPanel1{7, 7, 218, 122};
constexpr QRect kProgramIcon{15, 15, 33, 33};
constexpr QRect kOKButton{82, 133, 69, 23};
constexpr QPoint kProductName{95, 13};
constexpr QPoint kVersion{95, 37};
constexpr QPoint kHP{8, 64};
constexpr QPoint kMail{8, 80};
constexpr QPoint kCopyright{23, 105};

constexpr char16_t kFormFace[] = u"MS UI Gothic";
constexpr char16_t kLinkFace[] = u"ＭＳ Ｐゴシック";

// The full hint stays in the "hint" property, while the tooltip gets only what shortHint returns
// for it.
void setHint(QWidget *widget, const QString &hint)
{
    widget->setProperty("hint", hint);
    widget->setToolTip(shortHint(hint));
}

} // namespace

Tfrm_AboutBox::Tfrm_AboutBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
    , m_pixelsPerInch(screenPixelsPerInch())
{
    // Scales a design length to the screen: at 144 pixels per inch the client width 232 becomes
    // 232 * 144 / 96 = 348.
    const auto px = [this](int design) { return MulDiv(design, m_pixelsPerInch, kDesignPixelsPerInch); };
    const auto place = [&px](QWidget *w, const QRect &r) {
        w->setGeometry(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
    };
    const auto font = [&px](const char16_t *face, int designHeight) {
        return FontRecord::make(QString::fromUtf16(face), -px(designHeight), SHIFTJIS_CHARSET,
                                clWindowText)
            .toQFont();
    };

    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(px(kClient.width()), px(kClient.height()));
    setFont(font(kFormFace, 12));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken); // outer bevel lowered, inner raised
    place(Panel1, kPanel1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setPixmap(applicationIcon().pixmap(32));
    // The 32-pixel pixmap is stretched to fill the label, which is 33 design pixels square and
    // grows with the density.
    ProgramIcon->setScaledContents(true);
    place(ProgramIcon, kProgramIcon);
    setHint(ProgramIcon, QStringLiteral("アイコンです"));

    ProductName = addLabel(QStringLiteral("Zorbel"), QStringLiteral("ソフト名です"),
                           kProductName);
    ProductName->setFont(font(kFormFace, 16));
    // addLabel sized the label for the inherited 12-pixel font, so the larger font needs a new fit
    // or the name would be cut off.
    ProductName->adjustSize();

    Version = addLabel(QStringLiteral("Version ") + programVersion(), QStringLiteral("バージョンです"),
                       kVersion);
    Copyright = addLabel(maker::copyright.toString(), QStringLiteral("著作権です"),
                         kCopyright);

    OKButton = new QPushButton(QStringLiteral("閉じる"), this);
    place(OKButton, kOKButton);
    OKButton->setDefault(true);
    OKButton->setCursor(Qt::PointingHandCursor);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    lbl_HP = addLabel(maker::webPage.toString(), QStringLiteral("サイトを開きます"), kHP);
    lbl_Mail = addLabel(maker::mailAddress.toString(), QStringLiteral("作者にメールを送りつけます"),
                        kMail);
    // Both links must exist before this loop, since the filter tells them apart by comparing
    // pointers. The size is fitted again after the font change, and it also bounds the area that
    // accepts a click.
    for (QLabel *link : {lbl_HP, lbl_Mail}) {
        QFont f = font(kLinkFace, 12);
        f.setUnderline(true);
        link->setFont(f);
        QPalette pal = link->palette();
        pal.setColor(QPalette::WindowText, toQColor(clBlue, pal));
        link->setPalette(pal);
        link->setCursor(Qt::PointingHandCursor);
        link->adjustSize();
        link->installEventFilter(this);
    }

    OKButton->setFocus();
}

// Needs Panel1 and m_pixelsPerInch to be set already. The label is sized to its text in the font
// it has now, so a caller that changes the font afterwards must call adjustSize again.
QLabel *Tfrm_AboutBox::addLabel(const QString &text, const QString &hint, const QPoint &designPos)
{
    auto *label = new QLabel(text, Panel1);
    // Keeps Qt from guessing that a text is rich text and interpreting markup in it.
    label->setTextFormat(Qt::PlainText);
    label->move(MulDiv(designPos.x(), m_pixelsPerInch, kDesignPixelsPerInch),
                MulDiv(designPos.y(), m_pixelsPerInch, kDesignPixelsPerInch));
    label->adjustSize();
    setHint(label, hint);
    return label;
}

// The visible text is itself the address that gets opened, so changing the label's text changes
// the target.
void Tfrm_AboutBox::lbl_HPClick()
{
    shellOpen(lbl_HP->text(), OpenerWait::Detached);
}

void Tfrm_AboutBox::lbl_MailClick()
{
    shellOpen(QStringLiteral("mailto:") + lbl_Mail->text(), OpenerWait::Detached);
}

// A label has no click of its own: a left press and release over the same link is one.
bool Tfrm_AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lbl_HP && watched != lbl_Mail)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Only a left press arms a link; a press of another button leaves an armed link as it is.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressedLink = watched;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt keeps sending mouse events to the label that took the press, even after the pointer
        // has left it. The rectangle test therefore drops a click whose release happens outside
        // the label.
        const bool click = mouse->button() == Qt::LeftButton && m_pressedLink == watched
            && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint());
        // Cleared on the release of any button and before the link opens, so one press can open a
        // link once at most.
        m_pressedLink = nullptr;
        if (click) {
            if (watched == lbl_HP)
                lbl_HPClick();
            else
                lbl_MailClick();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The close button is the cancel button too: Escape presses it.
void Tfrm_AboutBox::keyPressEvent(QKeyEvent *event)
{
    // Going through the button makes Escape end in accept, where QDialog's own handling would
    // reject. Escape with a modifier, and other keys such as Enter for the default button, go on
    // to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OKButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showAboutBox(QWidget *owner)
{
    auto *box = new Tfrm_AboutBox(owner);
    // The guard runs however exec is left, and deleteLater puts off the deletion until control is
    // back in an event loop.
    const auto release = qScopeGuard([box] { box->deleteLater(); });
    box->exec();
}
