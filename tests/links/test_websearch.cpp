#include "links/websearch.h"
#include "tests/support/stubopener.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWebSearch : public QObject
{
    Q_OBJECT
private slots:
    // The browser gets exactly the search URL as one argument; the cursor comes back.
    void opensSearchUrl()
    {
        StubOpener stub;
        searchWeb(u"日本 語&"_s);
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_COMPARE(stub.calls(),
                     QList<QStringList>{{u"https://www.google.co.jp/search?hl=ja&q="
                                         u"%E6%97%A5%E6%9C%AC+%E8%AA%9E%26"_s}});
    }

    // An empty line still searches: the URL ends in q=.
    void emptyLine()
    {
        StubOpener stub;
        searchWeb(QString());
        QTRY_COMPARE(stub.calls(),
                     QList<QStringList>{{u"https://www.google.co.jp/search?hl=ja&q="_s}});
    }

    // No browser opener: nothing is shown and nothing thrown.
    void noOpener()
    {
        StubOpener none({}, StubOpener::None);
        searchWeb(u"a"_s);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestWebSearch)
#include "test_websearch.moc"
