/*
 * Checks that a known style name loads its sheet into the application and that an unknown one
 * leaves the application's sheet empty, with or without an error box. The box is modal and would
 * block the test, so a BoxCloser must exist before trySetStyle is called: its timer fires inside
 * the box's own event loop, records the box and closes it. The tests then read the record.
 */
#include "StyleManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using queyu::StyleManager;

namespace {

// What an error box showed before it was closed with its Close button.
struct SeenBox
{
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Watches for a modal message box while it lives, notes what the box shows and presses its
// Close button, so a call that shows one returns instead of waiting for a user.
class BoxCloser
{
public:
    BoxCloser()
    {
        // The timer is a member and the connection ends with it, so the captured this cannot
        // outlive the object.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // No box may be open at a given tick; the timer keeps running and looks again 10 ms
            // later.
            if (!box || !box->isVisible())
                return;
            // Recorded while the box is still open. A later box would overwrite this, so seen()
            // tells of the last one.
            m_seen = {true, box->text(), box->icon(), box->standardButtons()};
            if (QAbstractButton *close = box->button(QMessageBox::Close))
                close->click();
            else
                box->reject();
        });
        m_timer.start();
    }

    const SeenBox &seen() const { return m_seen; }

private:
    QTimer m_timer;
    SeenBox m_seen;
};

} // namespace

class TestStyleManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void builtInStyleIsApplied();
    void missingStyleShowsErrorBox_data();
    void missingStyleShowsErrorBox();
    void missingBuiltInStyleNamesItself();
    void missingStyleWithoutErrorBox();
};

void TestStyleManager::init()
{
    // The style sheet belongs to the application and outlasts a test; the checks for an empty
    // sheet need this clean start.
    qApp->setStyleSheet({});
}

void TestStyleManager::builtInStyleIsApplied()
{
    QVERIFY(StyleManager::builtInStyles().contains(u"Emerald Light Slate"_s));

    const BoxCloser closer;
    QVERIFY(StyleManager::trySetStyle(u"Emerald Light Slate"_s, true));
    QVERIFY(!closer.seen().shown);

    QFile sheet(u":/styles/EmeraldLightSlate.qss"_s);
    QVERIFY(sheet.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString expected = QString::fromUtf8(sheet.readAll());
    // Guards the comparison below: an empty sheet file would equal a style sheet that was never
    // set.
    QVERIFY(expected.contains(u"QTabBar::tab"_s));
    QCOMPARE(qApp->styleSheet(), expected);
}

void TestStyleManager::missingStyleShowsErrorBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("other style") << u"Emerald Dark Slate"_s;
    // Names are matched by case, so this spelling of a built-in style is missing too.
    QTest::newRow("other case") << u"emerald light slate"_s;
    QTest::newRow("empty") << QString();
    // The name has to reach the box unchanged, not be read as a format pattern.
    QTest::newRow("pattern-like") << u"%1 %s"_s;
}

void TestStyleManager::missingStyleShowsErrorBox()
{
    QFETCH(QString, name);

    const BoxCloser closer;
    QVERIFY(!StyleManager::trySetStyle(name, true));
    QVERIFY(closer.seen().shown);
    QCOMPARE(closer.seen().text, u"Style '"_s + name + u"' not found"_s);
    QCOMPARE(closer.seen().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
    QCOMPARE(closer.seen().icon, QMessageBox::Critical);
    QVERIFY(qApp->styleSheet().isEmpty());
}

void TestStyleManager::missingBuiltInStyleNamesItself()
{
    // A build whose resources lack the style: start-up reports it and carries on.
    {
        const BoxCloser closer;
        // First a table without any style, then one whose entry points to a resource that does not
        // exist; both must give the same message. Each block has its own BoxCloser, so the second
        // cannot pass on the first one's record.
        QVERIFY(!StyleManager::trySetStyle(u"Emerald Light Slate"_s, true, {}));
        QCOMPARE(closer.seen().text, u"Style 'Emerald Light Slate' not found"_s);
    }
    {
        const BoxCloser closer;
        QVERIFY(!StyleManager::trySetStyle(
            u"Emerald Light Slate"_s, true, {{u"Emerald Light Slate"_s, u":/styles/none.qss"_s}}));
        QCOMPARE(closer.seen().text, u"Style 'Emerald Light Slate' not found"_s);
    }
    QVERIFY(qApp->styleSheet().isEmpty());
}

void TestStyleManager::missingStyleWithoutErrorBox()
{
    const BoxCloser closer;
    QVERIFY(!StyleManager::trySetStyle(u"Emerald Dark Slate"_s, false));
    QVERIFY(!closer.seen().shown);
    QVERIFY(qApp->styleSheet().isEmpty());
}

QTEST_MAIN(TestStyleManager)
#include "TestStyleManager.moc"
