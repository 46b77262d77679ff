#include "NormalForm.h"
#include "StyleManager.h"
#include "TitleBuilderPanel.h"
#include "WordDictionary.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace queyu;
using namespace Qt::StringLiterals;

using Mark = TitleBuilderPanel::Mark;

class TestTitleBuilderPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toggleAddsAndRemoves();
    void autoCompose_data();
    void autoCompose();
    void autoComposeChoosesItsWordsAnew();
    void overBudgetRedAndWhole_data();
    void overBudgetRedAndWhole();
    void marksFromTheList();
    void copy();

private:
    std::unique_ptr<TitleBuilderPanel> m_panel;
};

namespace {

// Heat: 枸杞子 1.75, 特级 1.5, 宁夏 1.25, 黑枸杞 0.5, 免洗 0.5, 500g 0.25; of 2.25 in all.
RootWordTable gojiRoots()
{
    const QList<std::pair<QString, double>> keywords{
        {u"枸杞子 宁夏 特级"_s, 1.0},
        {u"黑枸杞 特级"_s, 0.5},
        {u"枸杞子 免洗"_s, 0.5},
        {u"宁夏 枸杞子 500g"_s, 0.25},
    };
    QList<KeywordHeat> heats;
    for (const auto &[keyword, heat] : keywords) {
        KeywordHeat k;
        k.keyword = keyword;
        k.normal = normalForm(keyword);
        k.appearances = 1;
        k.bestPosition = 1;
        k.heat = heat;
        k.rootHeat = heat;
        heats.append(k);
    }
    const WordCutter cutter(
        WordDictionary::builtIn(), shippedWordList(ShippedWordList::ShopLexicon));
    return findRootWords(heats, cutter, shippedWordList(ShippedWordList::StopWords),
        shippedWordList(ShippedWordList::Banned));
}

} // namespace

void TestTitleBuilderPanel::init()
{
    m_panel = std::make_unique<TitleBuilderPanel>();
    m_panel->setRootWords(gojiRoots());
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestTitleBuilderPanel::cleanup()
{
    m_panel.reset();
}

void TestTitleBuilderPanel::toggleAddsAndRemoves()
{
    QSignalSpy changed(m_panel.get(), &TitleBuilderPanel::titleChanged);
    m_panel->toggleRoot(u"特级"_s);
    m_panel->toggleRoot(u"枸杞子"_s);
    // Placed as in the hottest keyword holding them, not in the order clicked.
    QCOMPARE(m_panel->titleEdit()->toPlainText(), u"枸杞子特级"_s);
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 60"_s);
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"枸杞子"_s, u"特级"_s}));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.last().first().toString(), u"枸杞子特级"_s);
    m_panel->toggleRoot(u"特级"_s);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), u"枸杞子"_s);
    QCOMPARE(m_panel->title().units, 6);
    QCOMPARE(m_panel->wordList()->count(), 1);
    m_panel->toggleRoot(u"枸杞子"_s);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), QString());
    QVERIFY(!m_panel->copyButton()->isEnabled());
    QCOMPARE(changed.size(), 4);
}

void TestTitleBuilderPanel::autoCompose_data()
{
    QTest::addColumn<int>("budget");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("avoided");
    QTest::newRow("every word fits") << 60 << QStringList() << QStringList();
    QTest::newRow("chosen word kept in a tight budget")
        << 14 << QStringList{u"免洗"_s} << QStringList();
    QTest::newRow("chosen words and an avoided one")
        << 16 << QStringList{u"500g"_s, u"黑枸杞"_s} << QStringList{u"宁夏"_s};
}

void TestTitleBuilderPanel::autoCompose()
{
    QFETCH(int, budget);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, avoided);
    m_panel->setBudget(budget);
    for (const QString &word : chosen)
        m_panel->toggleRoot(word);
    for (const QString &word : avoided)
        m_panel->setMark(word, Mark::Avoid);
    QTest::mouseClick(m_panel->autoButton(), Qt::LeftButton);

    TitleOptions options;
    options.budget = budget;
    options.must = chosen;
    options.avoid = avoided;
    const TitleBuilding expected = buildTitle(gojiRoots(), options);
    QVERIFY(expected.title);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), expected.title->text);
    QVERIFY(m_panel->title().units <= budget);
    QCOMPARE(m_panel->words(Mark::Avoid), avoided);
    for (const QString &word : chosen) {
        QVERIFY(m_panel->title().text.contains(word));
        QVERIFY(m_panel->words(Mark::Must).contains(word));
    }
    QCOMPARE(m_panel->coverageLabel()->text(),
        u"覆盖 %1%"_s.arg(QLocale().toString(expected.title->coverage * 100, 'f', 1)));
}

void TestTitleBuilderPanel::autoComposeChoosesItsWordsAnew()
{
    m_panel->toggleRoot(u"免洗"_s);
    m_panel->autoCompose();
    QCOMPARE(m_panel->title().text, u"枸杞子宁夏特级黑枸杞免洗500g"_s);
    QVERIFY(!m_panel->words(Mark::Auto).isEmpty());
    // A smaller budget: the words added before give way, the chosen one stays.
    m_panel->budgetBox()->setValue(12);
    m_panel->autoCompose();
    QCOMPARE(m_panel->title().text, u"宁夏特级免洗"_s);
    QCOMPARE(m_panel->words(Mark::Must), QStringList{u"免洗"_s});
    QCOMPARE(m_panel->words(Mark::Auto), (QStringList{u"宁夏"_s, u"特级"_s}));
}

void TestTitleBuilderPanel::overBudgetRedAndWhole_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("no window style") << QString();
    QTest::newRow("a window style that colours line edits") << u"Emerald Light Slate"_s;
}

void TestTitleBuilderPanel::overBudgetRedAndWhole()
{
    QFETCH(QString, style);
    if (!style.isEmpty())
        QVERIFY(StyleManager::trySetStyle(style, false));
    const auto plainStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    const QColor normal = m_panel->titleEdit()->palette().color(QPalette::Text);
    m_panel->setBudget(8);
    m_panel->toggleRoot(u"枸杞子"_s);
    QCOMPARE(m_panel->titleEdit()->palette().color(QPalette::Text), normal);
    m_panel->toggleRoot(u"宁夏"_s);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), u"枸杞子宁夏"_s);
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 8（超出 2）"_s);
    const QColor red(0xdc, 0x26, 0x26);
    QCOMPARE(m_panel->titleEdit()->palette().color(QPalette::Text), red);
    QCOMPARE(m_panel->usedLabel()->palette().color(QPalette::WindowText), red);
    // 自动组合 cannot fit the chosen words either: it says so and leaves the title as it is.
    QSignalSpy said(m_panel.get(), &TitleBuilderPanel::said);
    m_panel->autoCompose();
    QCOMPARE(said.size(), 1);
    QVERIFY(said.first().first().toString().contains(u"超过上限 8"_s));
    QCOMPARE(m_panel->titleEdit()->toPlainText(), u"枸杞子宁夏"_s);
    // A larger budget takes the red away.
    m_panel->budgetBox()->setValue(10);
    QCOMPARE(m_panel->titleEdit()->palette().color(QPalette::Text), normal);
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 10"_s);
}

void TestTitleBuilderPanel::marksFromTheList()
{
    m_panel->toggleRoot(u"枸杞子"_s);
    m_panel->toggleRoot(u"特级"_s);
    QListWidget *list = m_panel->wordList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), u"特级（必含）"_s);
    list->item(1)->setSelected(true);
    QAction *avoid = list->actions().at(1);
    QCOMPARE(avoid->text(), u"排除"_s);
    avoid->trigger();
    QCOMPARE(m_panel->title().text, u"枸杞子"_s);
    QCOMPARE(m_panel->words(Mark::Avoid), QStringList{u"特级"_s});
    QCOMPARE(list->item(1)->text(), u"特级（排除）"_s);
    // 自动组合 keeps it out; clicking the root puts it back in.
    m_panel->autoCompose();
    QVERIFY(!m_panel->title().text.contains(u"特级"_s));
    m_panel->toggleRoot(u"特级"_s);
    QVERIFY(m_panel->title().text.contains(u"特级"_s));
    QVERIFY(m_panel->words(Mark::Avoid).isEmpty());
    // A word of the seller's own that no keyword holds goes last.
    m_panel->wordEdit()->setText(u"包邮"_s);
    QTest::keyClick(m_panel->wordEdit(), Qt::Key_Return);
    QVERIFY(m_panel->title().text.endsWith(u"包邮"_s));
    QVERIFY(m_panel->words(Mark::Must).contains(u"包邮"_s));
    QVERIFY(m_panel->wordEdit()->text().isEmpty());
}

void TestTitleBuilderPanel::copy()
{
    QSignalSpy said(m_panel.get(), &TitleBuilderPanel::said);
    QApplication::clipboard()->setText(u"之前的内容"_s);
    m_panel->copyTitle();
    QCOMPARE(QApplication::clipboard()->text(), u"之前的内容"_s);
    m_panel->toggleRoot(u"宁夏"_s);
    m_panel->toggleRoot(u"500g"_s);
    QTest::mouseClick(m_panel->copyButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), u"宁夏500g"_s);
    QCOMPARE(said.size(), 2);
}

QTEST_MAIN(TestTitleBuilderPanel)
#include "TestTitleBuilderPanel.moc"
