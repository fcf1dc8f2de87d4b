#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's icon, name and version, the maker's copyright line, and
// links to the maker's web page and mail address. Laid out in pixels at 96 pixels per
// inch, scaled to the screen's density.
class Tfrm_AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_AboutBox(QWidget *owner = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QPushButton *OKButton = nullptr;
    QLabel *lbl_HP = nullptr;
    QLabel *lbl_Mail = nullptr;

    // Open the links; neither closes the box.
    void lbl_HPClick();
    void lbl_MailClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *addLabel(const QString &text, const QString &hint, const QPoint &designPos);

    int m_pixelsPerInch = 96;
    QPointer<QObject> m_pressedLink;
};

// Shows a new About box modally over `owner` and releases it once it has closed.
void showAboutBox(QWidget *owner);
