#include "app/actionlist.h"
#include "app/menus.h"
#include "app/tfrm_main.h"
#include "platform/apphint.h"
#include "platform/errorbox.h"
#include "platform/textlines.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

Q_DECLARE_METATYPE(RouteResult::Taker)

using namespace Qt::StringLiterals;

class TestKeyRouter : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Tfrm_Main> w;
    TTntMemo *box = nullptr;
    bool manualOpened = false;

    // The window's parts, found by their object names.
    template <class T>
    T *part(const QString &name) const
    {
        T *found = w->findChild<T *>(name);
        if (!found)
            qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return found;
    }
    QMenuBar *menuBar() const { return part<QMenuBar>(u"MainMenu1"_s); }
    QMenu *findMenu(const QString &name) const { return part<QMenu>(name); }
    QAction *findItem(const QString &menu, const QString &name) const
    {
        QAction *found = findMenu(menu)->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
        if (!found)
            qFatal("no item %s in menu %s", qPrintable(name), qPrintable(menu));
        return found;
    }

    // The pointer moves and clicks through the platform, as a person's does, so Qt always
    // knows where it is. Qt 6.8's menus count a move only once the pointer has left the
    // place where Qt last saw it when the menu opened; a click sent to a widget alone leaves
    // that place unknown, and the first moves over the menu then highlight nothing.
    static void pointAt(QWidget *widget, QPoint pos) { QTest::mouseMove(widget, pos); }
    static void clickAt(QWidget *widget, QPoint pos)
    {
        pointAt(widget, pos);
        QWindow *window = widget->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(widget->mapToGlobal(pos)));
    }

    // One step of a person at the menus: a key as the window receives it ("Alt" alone puts
    // the bar in keyboard mode; "Menu" is the menu key's request as the platform delivers
    // it), "hover X" for the pointer over item X of the open menu ("hover outside" beside
    // it), or "click T" on the title of menu T.
    void perform(const QString &step)
    {
        QWindow *window = w->windowHandle();
        auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (step.startsWith(u"hover "_s)) {
            if (!open)
                return;
            QAction *item = open->findChild<QAction *>(step.mid(6), Qt::FindDirectChildrenOnly);
            pointAt(open, item ? open->actionGeometry(item).center()
                               : QPoint(open->width() + 20, open->height() / 2));
        } else if (step.startsWith(u"click "_s)) {
            QMenuBar *bar = menuBar();
            clickAt(bar, bar->actionGeometry(findMenu(step.mid(6))->menuAction()).center());
        } else if (step == u"Menu"_s) {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, {}, box->mapToGlobal(QPoint()));
            QApplication::sendEvent(box, &event);
        } else if (step == u"Alt"_s) {
            QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(window, Qt::Key_Alt);
        } else {
            const QKeyCombination key = QKeySequence::fromString(step)[0];
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
        }
    }

    // The first panel's text after each step. A step that opens the context menu returns
    // only once the menu has closed, so the steps after it go on from inside the menu's
    // own loop. Any menu still open at the end is closed.
    QStringList panelsAfter(const QStringList &steps)
    {
        QStringList panels;
        qsizetype next = 0;
        const auto runRest = [&] {
            while (next < steps.size()) {
                perform(steps.at(next++));
                if (panels.size() < next) // not yet taken from inside a menu it opened
                    panels.append(w->hintPanelText());
            }
            while (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        };
        QTimer goOn;
        goOn.setSingleShot(true);
        goOn.setInterval(0);
        connect(&goOn, &QTimer::timeout, this, [&] {
            panels.append(w->hintPanelText());
            runRest();
        });
        QMenu *popup = findMenu(u"PopupMenu1"_s);
        const QMetaObject::Connection opened = connect(popup, &QMenu::aboutToShow, &goOn, qOverload<>(&QTimer::start));
        runRest();
        disconnect(opened);
        return panels;
    }

private slots:
    void init()
    {
        w = std::make_unique<Tfrm_Main>(StateSteps{});
        box = part<TTntMemo>(u"mem_Text"_s);
        manualOpened = false;
        part<TMenuItem>(u"R1"_s)->onClick = [this] { manualOpened = true; };
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QApplication::clipboard()->clear();
    }
    void cleanup() { w.reset(); }

    // Key and text box state in; who took the key, whether it ran, and what the text box
    // holds out.
    void route_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<RouteResult::Taker>("taker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("textAfter");

        const int none = 0, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        const auto popup = RouteResult::PopupMenu, main = RouteResult::MainMenu,
                   actions = RouteResult::Actions, box = RouteResult::None;
        QTest::newRow("Enter in an empty text box fits, inserts nothing")
            << "" << false << "" << int(Qt::Key_Return) << none << actions << "act_MaxFont" << true << true << "";
        QTest::newRow("keypad Enter too")
            << "ab" << false << "" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << actions << "act_MaxFont" << true << true << "ab";
        QTest::newRow("Shift+Enter is no shortcut and still inserts nothing")
            << "ab" << false << "" << int(Qt::Key_Return) << shift << box << "" << false << false << "ab";
        QTest::newRow("Ctrl+Enter likewise")
            << "ab" << false << "" << int(Qt::Key_Return) << ctrl << box << "" << false << false << "ab";
        QTest::newRow("Ctrl+M by the context menu")
            << "ab" << false << "" << int(Qt::Key_M) << ctrl << popup << "M2" << true << true << "ab";
        QTest::newRow("Ctrl+C without a selection: consumed, nothing copied")
            << "ab" << false << "" << int(Qt::Key_C) << ctrl << popup << "C1" << false << true << "ab";
        QTest::newRow("Ctrl+C with a selection copies")
            << "ab" << true << "" << int(Qt::Key_C) << ctrl << popup << "C1" << true << true << "ab";
        QTest::newRow("Ctrl+A in an empty text box: consumed")
            << "" << false << "" << int(Qt::Key_A) << ctrl << popup << "A2" << false << true << "";
        QTest::newRow("Ctrl+V with an empty clipboard: consumed")
            << "ab" << false << "" << int(Qt::Key_V) << ctrl << popup << "P1" << false << true << "ab";
        QTest::newRow("Ctrl+V pastes text with its line breaks")
            << "" << false << "x\r\ny" << int(Qt::Key_V) << ctrl << popup << "P1" << true << true << "x\ny";
        QTest::newRow("Ctrl+E clears")
            << "ab" << false << "" << int(Qt::Key_E) << ctrl << popup << "E3" << true << true << "";
        QTest::newRow("F1 taken by the main menu")
            << "ab" << false << "" << int(Qt::Key_F1) << none << main << "R1" << true << true << "ab";
        QTest::newRow("a plain letter reaches the text box")
            << "ab" << false << "" << int(Qt::Key_Z) << none << box << "" << false << false << "zab";
    }
    void route()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectAll);
        QFETCH(QString, clipboard);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(RouteResult::Taker, taker);
        QFETCH(QString, name);
        QFETCH(bool, ran);
        QFETCH(bool, consumed);
        QFETCH(QString, textAfter);

        box->setText(text);
        if (selectAll)
            box->selectAll();
        if (!clipboard.isEmpty())
            QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        const RouteResult &r = w->lastRoute();
        QCOMPARE(r.taker, taker);
        QCOMPARE(r.name, name);
        QCOMPARE(r.ran, ran);
        QCOMPARE(r.consumed, consumed);
        QCOMPARE(box->text(), textAfter);
        if (name == QLatin1String("C1"))
            QCOMPARE(QApplication::clipboard()->text(), ran ? text : QString());
        QCOMPARE(manualOpened, name == QLatin1String("R1"));
    }

    void enterAndCtrlMRefit()
    {
        w->resize(500, 260);
        box->setText(QStringLiteral("Zorbel"));
        QTest::keyClick(box, Qt::Key_Return);
        const QString fitted = w->sizePanelText();
        QVERIFY(fitted.startsWith(QStringLiteral("Size:")));
        w->resize(300, 200); // resizing never refits
        QCOMPARE(w->sizePanelText(), fitted);
        QTest::keyClick(box, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(w->sizePanelText() != fitted);
        QVERIFY(w->sizePanelText().mid(5).toInt() < fitted.mid(5).toInt());
    }

    void clearThenEnterKeepsTheOldSize()
    {
        box->setText(QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Return);
        const QString fitted = w->sizePanelText();
        const int height = box->fontRecord().height;
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString());
        QCOMPARE(w->sizePanelText(), fitted);
        QCOMPARE(box->fontRecord().height, height);
    }

    // Menu items show their action's state as of the last time the menu opened.
    void enablingFollowsMenuOpening()
    {
        QMenu *edit = findMenu(u"E1"_s);
        QAction *copy = findItem(u"E1"_s, u"C2"_s);
        QAction *selectAll = findItem(u"E1"_s, u"A3"_s);
        edit->popup(QPoint(0, 0));
        QVERIFY(!copy->isEnabled());
        QVERIFY(!selectAll->isEnabled());
        edit->hide();

        box->setText(QStringLiteral("abc"));
        box->selectAll();
        QTest::qWait(20);
        QVERIFY(!copy->isEnabled()); // nothing updates at idle time
        edit->popup(QPoint(0, 0));
        QVERIFY(copy->isEnabled());
        QVERIFY(selectAll->isEnabled());
        edit->hide();

        QMenu *file = findMenu(u"F1"_s);
        QAction *google = findItem(u"F1"_s, u"GoogleG1"_s);
        box->setText(QString());
        file->popup(QPoint(0, 0));
        QVERIFY(!google->isEnabled());
        file->hide();
    }

    void menuItemsShowShortcutsAndAccessKeys()
    {
        QCOMPARE(findItem(u"O1"_s, u"M1"_s)->text(), QStringLiteral("最大フォント(&M)\tCtrl+M"));
        QCOMPARE(findItem(u"H1"_s, u"R1"_s)->text(), QStringLiteral("取扱説明書(&R)\tF1"));
        QCOMPARE(findItem(u"F1"_s, u"X1"_s)->text(), QStringLiteral("終了(&X)"));
        // Items shown in order, separators included.
        QStringList popupNames;
        for (QAction *a : findMenu(u"PopupMenu1"_s)->actions())
            popupNames.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(popupNames, (QStringList{"M2", "F3", "-", "C1", "P1", "A2", "E3"}));
        QCOMPARE(menuBar()->actions().size(), 4);
        // No Qt shortcut is registered beside the router.
        for (QAction *title : menuBar()->actions())
            for (QAction *a : title->menu()->actions())
                QVERIFY(a->shortcut().isEmpty());
    }

    void hintsOfHighlightedItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("hint");
        QTest::newRow("long half") << "F1" << "X1" << "アプリケーションを終了する";
        QTest::newRow("hint without a bar") << "O1" << "M1" << "最大のフォントにする";
        QTest::newRow("search has none") << "F1" << "GoogleG1" << "";
        QTest::newRow("item of its own") << "H1" << "R1" << "取扱説明書を表示する";
    }
    void hintsOfHighlightedItems()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, hint);
        QMenu *m = findMenu(menu);
        ApplicationHint::instance().setText(QStringLiteral("stale"));
        m->popup(QPoint(0, 0));
        m->setActiveAction(findItem(menu, item));
        QCOMPARE(w->hintPanelText(), hint);
        m->hide();
        QCOMPARE(w->hintPanelText(), QString()); // closing the menu empties the line
    }

    // The line follows the highlight however it moves, by key or by mouse, in the menus of
    // the bar and in the context menu. Greyed items (copy, with nothing selected) show theirs.
    void hintFollowsTheHighlight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("panels");
        const QString exit = u"アプリケーションを終了する"_s, copy = u"選択範囲をクリップボードにコピー"_s,
                      paste = u"クリップボードの内容を貼り付ける"_s, selectAll = u"ドキュメント全体を選択する"_s,
                      clear = u"文字列をクリアする"_s, maxFont = u"最大のフォントにする"_s,
                      font = u"フォントの選択"_s, manual = u"取扱説明書を表示する"_s, none;
        QTest::newRow("Down and Up in File, round the ends")
            << QString() << QStringList{u"Alt+F"_s, u"Down"_s, u"Down"_s, u"Up"_s, u"Esc"_s, u"Esc"_s}
            << QStringList{none, exit, none, exit, none, none};
        QTest::newRow("Right and Left along the bar")
            << QString() << QStringList{u"Alt+F"_s, u"Right"_s, u"Right"_s, u"Right"_s, u"Right"_s, u"Left"_s, u"Left"_s}
            << QStringList{none, copy, maxFont, manual, none, manual, maxFont};
        QTest::newRow("the bar by Alt alone, then a title's letter")
            << QString() << QStringList{u"Alt"_s, u"Right"_s, u"Down"_s, u"Down"_s, u"Esc"_s, u"H"_s, u"Esc"_s, u"Esc"_s}
            << QStringList{none, none, copy, paste, none, manual, none, none};
        QTest::newRow("an item's letter chooses it and the menu closes")
            << u"abc"_s << QStringList{u"Alt+E"_s, u"Down"_s, u"A"_s}
            << QStringList{copy, paste, none};
        QTest::newRow("the mouse in a menu of the bar")
            << QString() << QStringList{u"click F1"_s, u"hover X1"_s, u"hover N2"_s, u"hover X1"_s, u"hover outside"_s, u"Up"_s, u"Esc"_s}
            << QStringList{none, exit, none, exit, none, exit, none};
        QTest::newRow("context menu by Shift+F10")
            << QString() << QStringList{u"Shift+F10"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Up"_s, u"Esc"_s}
            << QStringList{none, maxFont, font, copy, font, none};
        QTest::newRow("context menu by the menu key, keys and mouse")
            << u"abc"_s << QStringList{u"Menu"_s, u"Up"_s, u"Up"_s, u"hover M2"_s, u"Down"_s, u"hover outside"_s, u"Up"_s, u"Esc"_s}
            << QStringList{none, clear, selectAll, maxFont, font, none, clear, none};
    }
    void hintFollowsTheHighlight()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, panels);
        box->setText(text);
        // The pointer rests on the status line, away from every menu, as a person's rests
        // somewhere Qt has seen it before a menu opens by key.
        auto *statusBar = part<QStatusBar>(u"StatusBar1"_s);
        pointAt(statusBar, statusBar->rect().center());
        ApplicationHint::instance().setText(QString());
        QStringList messages; // the bar's own message would show through the panels
        connect(statusBar, &QStatusBar::messageChanged, this, [&](const QString &m) { messages << m; });
        QCOMPARE(panelsAfter(steps), panels);
        QCOMPARE(messages.filter(QRegularExpression(u"."_s)), QStringList());
    }

    // A command that fails from a menu shows the error box and the program goes on.
    void failingMenuCommandShowsTheErrorBox()
    {
        QStringList shown;
        setErrorBoxHandler([&](const QString &text) { shown.append(text); });
        box->setText(QString(kMaxLineLength + 1, u'x'));
        findItem(u"O1"_s, u"M1"_s)->trigger();
        findItem(u"F1"_s, u"GoogleG1"_s)->trigger();
        setErrorBoxHandler({});
        QCOMPARE(shown, (QStringList{QStringLiteral("行が長すぎます."), QStringLiteral("行が長すぎます.")}));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The mouse opens the context menu at the pointer; the keyboard at the text box's corner.
    void contextMenuOpensAt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Shift+F10") << "shift+f10";
        QTest::newRow("menu key") << "keyboard";
        QTest::newRow("right click") << "mouse";
    }
    void contextMenuOpensAt()
    {
        QFETCH(QString, how);
        QMenu *popup = findMenu(u"PopupMenu1"_s);
        const QPoint click(40, 30);
        QPoint openedAt(-1, -1);
        QTimer closer; // ends with this scope, so it never fires after the test
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, popup, [&] {
            openedAt = popup->pos();
            popup->hide();
        });
        closer.start(0);
        if (how == QLatin1String("shift+f10")) {
            QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // As the platform delivers them: a right click to the viewport, the menu key to
            // the text box.
            const bool mouse = how == QLatin1String("mouse");
            QWidget *target = mouse ? box->viewport() : static_cast<QWidget *>(box);
            QContextMenuEvent event(mouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard,
                                    click, target->mapToGlobal(click));
            QApplication::sendEvent(target, &event);
        }
        const QPoint expected = box->mapToGlobal(how == QLatin1String("mouse") ? click : QPoint(0, 0));
        QCOMPARE(openedAt, expected);
        QCOMPARE(w->lastRoute().consumed, false); // no shortcut took Shift+F10
    }

    void contextMenuUpdatesAllItsActions()
    {
        box->setText(QString());
        QTimer::singleShot(0, w.get(), [this] {
            QMenu *popup = findMenu(u"PopupMenu1"_s);
            QVERIFY(popup->isVisible());
            popup->hide();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &event);
        QVERIFY(!part<TAction>(u"EditSelectAll1"_s)->enabled());
        QVERIFY(!part<TAction>(u"EditCopy1"_s)->enabled());
        QVERIFY(part<TAction>(u"act_MaxFont"_s)->enabled());
    }
};

QTEST_MAIN(TestKeyRouter)
#include "test_keyrouter.moc"
