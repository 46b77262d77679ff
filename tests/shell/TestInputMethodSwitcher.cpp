/*
 * Checks that a text box gets the input layout it names while it has the focus, and that the
 * earlier layout comes back afterwards. A fake layout system takes the place of the real one and
 * records accepted switches in a Session that the test can read. Focus events are sent directly to
 * the boxes, so their order is under the test's control, including the case where a box gains the
 * focus before the other has lost it.
 */
#include "InputMethodSwitcher.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace queyu;

namespace {

// Three layouts; what the switcher does to them is recorded.
struct Session
{
    QList<KeyboardLayouts::Handle> installed{0x0409, 0x0804, 0xE0200804};
    QHash<KeyboardLayouts::Handle, QString> names{{0x0409, QString()},
        {0x0804, QStringLiteral("中文(简体) - 美式键盘")},
        {0xE0200804, QStringLiteral("中文(简体) - 百度输入法")}};
    KeyboardLayouts::Handle active = 0x0409;
    // Accepted switches in the order they happened; refused ones leave no trace here.
    QList<KeyboardLayouts::Handle> activations;
    bool refuse = false;
};

// The switcher takes ownership of this object, so the state lives in a Session outside it, where
// the test can still inspect and change it.
class FakeLayouts : public KeyboardLayouts
{
public:
    explicit FakeLayouts(Session &session)
        : m_session(session)
    { }
    QList<Handle> installed() const override { return m_session.installed; }
    QString description(Handle layout) const override { return m_session.names.value(layout); }
    Handle active() const override { return m_session.active; }
    bool activate(Handle layout) override
    {
        // A refusal leaves both the active layout and the record as they were.
        if (m_session.refuse)
            return false;
        m_session.activations.append(layout);
        m_session.active = layout;
        return true;
    }

private:
    Session &m_session;
};

// sendEvent() delivers before it returns, so the checks can follow at once. No window has to be
// shown and no real focus is involved.
void sendFocus(QWidget *box, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(box, &event);
}

} // namespace

class TestInputMethodSwitcher : public QObject
{
    Q_OBJECT
private slots:
    void switchesWhileFocused_data();
    void switchesWhileFocused();
    void focusMovingBetweenBoxes();
    void refusedSwitchRestoresNothing();
};

void TestInputMethodSwitcher::switchesWhileFocused_data()
{
    QTest::addColumn<QString>("imeName");
    QTest::addColumn<KeyboardLayouts::Handle>("startLayout");
    // Both lists hold the whole record up to that point. The second therefore repeats the first
    // and adds the switch back.
    QTest::addColumn<QList<KeyboardLayouts::Handle>>("afterFocusIn");
    QTest::addColumn<QList<KeyboardLayouts::Handle>>("afterFocusOut");

    using List = QList<KeyboardLayouts::Handle>;
    const QString baidu = QStringLiteral("中文(简体) - 百度输入法");
    QTest::newRow("installed") << baidu << KeyboardLayouts::Handle(0x0409) << List{0xE0200804}
                               << List{0xE0200804, 0x0409};
    // The wanted layout is active from the start, so nothing is switched, and on focus out there
    // is nothing to restore.
    QTest::newRow("already active")
        << baidu << KeyboardLayouts::Handle(0xE0200804) << List{} << List{};
    QTest::newRow("not installed") << QStringLiteral("中文(简体) - 微软拼音")
                                   << KeyboardLayouts::Handle(0x0409) << List{} << List{};
    // A part of the description is not enough: 百度输入法 is contained in an installed layout's name
    // and still must not match.
    QTest::newRow("name must match exactly")
        << QStringLiteral("百度输入法") << KeyboardLayouts::Handle(0x0409) << List{} << List{};
    QTest::newRow("no name") << QString() << KeyboardLayouts::Handle(0x0409) << List{} << List{};
}

void TestInputMethodSwitcher::switchesWhileFocused()
{
    QFETCH(QString, imeName);
    QFETCH(KeyboardLayouts::Handle, startLayout);
    QFETCH(QList<KeyboardLayouts::Handle>, afterFocusIn);
    QFETCH(QList<KeyboardLayouts::Handle>, afterFocusOut);

    // Declared before the window, so it is destroyed after it. The fake keeps just a reference to
    // it.
    Session session;
    session.active = startLayout;
    QWidget window;
    auto *box = new QLineEdit(&window);
    // The box names its layout through this dynamic property, which is compared with the layouts'
    // descriptions.
    box->setProperty("imeName", imeName);
    auto *switcher = new InputMethodSwitcher(std::make_unique<FakeLayouts>(session), &window);
    switcher->watch(box);

    sendFocus(box, QEvent::FocusIn);
    QCOMPARE(session.activations, afterFocusIn);
    sendFocus(box, QEvent::FocusOut);
    QCOMPARE(session.activations, afterFocusOut);
    // Whatever the row, the user ends up with the layout that was active before the box got the
    // focus.
    QCOMPARE(session.active, startLayout);
}

void TestInputMethodSwitcher::focusMovingBetweenBoxes()
{
    Session session;
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    first->setProperty("imeName", QStringLiteral("中文(简体) - 百度输入法"));
    second->setProperty("imeName", QStringLiteral("中文(简体) - 美式键盘"));
    auto *switcher = new InputMethodSwitcher(std::make_unique<FakeLayouts>(session), &window);
    switcher->watch(first);
    switcher->watch(second);

    // The second box gets the focus before the first hears that it lost it.
    sendFocus(first, QEvent::FocusIn);
    sendFocus(second, QEvent::FocusIn);
    sendFocus(first, QEvent::FocusOut);
    sendFocus(second, QEvent::FocusOut);
    // The first box's layout, back to 0x0409, the second box's layout, back to 0x0409. If the
    // second box had remembered the first box's layout as the one to restore, the last entry would
    // be 0xE0200804. The late focus out of the first box must not add a switch of its own.
    const QList<KeyboardLayouts::Handle> expected{0xE0200804, 0x0409, 0x0804, 0x0409};
    QCOMPARE(session.activations, expected);
    QCOMPARE(session.active, KeyboardLayouts::Handle(0x0409));
}

void TestInputMethodSwitcher::refusedSwitchRestoresNothing()
{
    Session session;
    session.refuse = true;
    QWidget window;
    auto *box = new QLineEdit(&window);
    box->setProperty("imeName", QStringLiteral("中文(简体) - 百度输入法"));
    auto *switcher = new InputMethodSwitcher(std::make_unique<FakeLayouts>(session), &window);
    switcher->watch(box);
    sendFocus(box, QEvent::FocusIn);
    // Switching is allowed again before the focus leaves. Otherwise an attempt to restore would be
    // refused as well, go unrecorded, and the check below would pass regardless.
    session.refuse = false;
    sendFocus(box, QEvent::FocusOut);
    QVERIFY(session.activations.isEmpty());
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestInputMethodSwitcher)
#include "TestInputMethodSwitcher.moc"
