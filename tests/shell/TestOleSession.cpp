#include "OleSession.h"

#include <QTest>

class TestOleSession : public QObject
{
    Q_OBJECT
private slots:
    void releasedOnce();
    void nestedSessions();
};

void TestOleSession::releasedOnce()
{
    queyu::OleSession ole;
    QVERIFY(ole.isActive());
    ole.release();
    QVERIFY(!ole.isActive());
    ole.release(); // a second release, and the destructor after it, do nothing more
    QVERIFY(!ole.isActive());
}

void TestOleSession::nestedSessions()
{
    // OLE counts its initialisations per thread; each session undoes only its own.
    queyu::OleSession outer;
    {
        queyu::OleSession inner;
        QVERIFY(inner.isActive());
    }
    QVERIFY(outer.isActive());
}

QTEST_APPLESS_MAIN(TestOleSession)
#include "TestOleSession.moc"
