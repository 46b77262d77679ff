/*
 * Drives the title builder as a seller would, by clicking root words, typing, pasting and pressing
 * its buttons, and compares title, length, coverage and word marks after each step. The text in
 * the box is the source: words and figures are read back from it, while the marks say which words
 * were chosen, added by the composer or kept out. Expected titles come from buildTitle and
 * buildTitles with the same options where possible, so these tests check that the panel hands its
 * settings on and not how titles are composed. A fresh panel is made for each test, loaded with a
 * small table of heats that can be summed by hand.
 */
#include "../../analysis/TitleSets.h"
#include "NormalForm.h"
#include "StyleManager.h"
#include "TitleBuilderPanel.h"
#include "WordDictionary.h"

#include <QCheckBox>
#include <QComboBox>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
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
    void editedInPlace();
    void brandAndCandidates();
    void checksTheTitle();
    void keepsTheTypedTitleOfARun();
    void readsWithTheRunsWordLists();

private:
    // Made anew by init() and dropped by cleanup(), so no title, mark or budget passes from one
    // test to the next.
    std::unique_ptr<TitleBuilderPanel> m_panel;
};

namespace {

// Heat: 枸杞子 1.75, 特级 1.5, 宁夏 1.25, 黑枸杞 0.5, 免洗 0.5, 500g 0.25; of 2.25 in all.
RootWordTable gojiRoots()
{
    // A word's heat is the sum over the keywords that hold it: 枸杞子 is in three of them, 1.0 + 0.5
    // + 0.25 = 1.75. Changing a number here changes the coverage and the composed titles expected
    // below.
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
        // Both heats get the same number, so a keyword weighs the same whichever of them a
        // calculation uses.
        k.heat = heat;
        k.rootHeat = heat;
        heats.append(k);
    }
    const WordCutter cutter(WordDictionary::builtIn(), shippedLexicon());
    return findRootWords(heats, cutter, shippedWordList(ShippedWordList::StopWords),
        shippedWordList(ShippedWordList::Banned));
}

// Types text into widget as a Chinese input method does: the words it commits.
void typeText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers the text before it returns, so a test can check the panel on the next
    // line without waiting.
    QApplication::sendEvent(widget, &event);
}

} // namespace

void TestTitleBuilderPanel::init()
{
    m_panel = std::make_unique<TitleBuilderPanel>();
    m_panel->setRootWords(gojiRoots());
    m_panel->show();
    // The clicks and the visibility checks need a window that is really on screen, so each test
    // starts only once it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestTitleBuilderPanel::cleanup()
{
    // Runs after a failed test too, so a half-finished panel does not live on into the next one.
    m_panel.reset();
}

void TestTitleBuilderPanel::toggleAddsAndRemoves()
{
    QSignalSpy changed(m_panel.get(), &TitleBuilderPanel::titleChanged);
    m_panel->toggleRoot(u"特级"_s);
    // At the caret, wherever the seller put it.
    m_panel->titleEdit()->moveCursor(QTextCursor::Start);
    m_panel->toggleRoot(u"枸杞子"_s);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), u"枸杞子特级"_s);
    // A Chinese character takes two units of the budget, so these five characters use 10.
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 60"_s);
    // The words come in the order of the title and not in that of the clicks: 特级 was chosen first
    // but stands second.
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"枸杞子"_s, u"特级"_s}));
    // One signal for each toggle, whether it adds or removes: two by now and four at the end of
    // the test.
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
    // 14 units hold seven Chinese characters. 免洗 takes 4 of them although it is among the least
    // hot words, and the hotter ones must share the other 10.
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
    // The button is pressed here, while other tests call autoCompose() directly, so its connection
    // is covered as well.
    QTest::mouseClick(m_panel->autoButton(), Qt::LeftButton);

    TitleOptions options;
    options.budget = budget;
    options.must = chosen;
    options.avoid = avoided;
    // The same roots and options go straight to the builder; the panel must show that very title.
    // It is optional, as chosen words may not fit the budget, and so is checked before it is read.
    const TitleBuilding expected = buildTitle(gojiRoots(), options);
    QVERIFY(expected.title);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), expected.title->text);
    QVERIFY(m_panel->title().units <= budget);
    QCOMPARE(m_panel->words(Mark::Avoid), avoided);
    for (const QString &word : chosen) {
        QVERIFY(m_panel->title().text.contains(word));
        QVERIFY(m_panel->words(Mark::Must).contains(word));
    }
    // Coverage is a fraction in the builder and a percentage with one decimal in the label,
    // written in the user's locale. The expected text is formatted the same way, so the test does
    // not depend on the machine's decimal sign.
    QCOMPARE(m_panel->coverageLabel()->text(),
        u"覆盖 %1%"_s.arg(QLocale().toString(expected.title->coverage * 100, 'f', 1)));
}

void TestTitleBuilderPanel::autoComposeChoosesItsWordsAnew()
{
    m_panel->toggleRoot(u"免洗"_s);
    m_panel->autoCompose();
    // The chosen word where its hottest keyword puts it, after the others.
    QCOMPARE(m_panel->title().text, u"枸杞子宁夏特级500g免洗"_s);
    // Words the composer adds get a mark of their own, apart from the chosen ones, so that it
    // knows later which it may take out again.
    QVERIFY(!m_panel->words(Mark::Auto).isEmpty());
    // A smaller budget: the words added before give way, the chosen one stays.
    m_panel->budgetBox()->setValue(12);
    m_panel->autoCompose();
    // 枸杞子 takes 6 units and 免洗 4, which makes 10. One more word of two characters would need 14,
    // over the 12 allowed.
    QCOMPARE(m_panel->title().text, u"枸杞子免洗"_s);
    QCOMPARE(m_panel->words(Mark::Must), QStringList{u"免洗"_s});
    QCOMPARE(m_panel->words(Mark::Auto), (QStringList{u"枸杞子"_s}));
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
    // A window style sheet can set the text colour of edits itself. The second case checks that
    // the red still shows under such a style.
    if (!style.isEmpty())
        QVERIFY(StyleManager::trySetStyle(style, false));
    // The style sheet belongs to the application and not to the panel. The guard clears it even
    // when a check fails and returns early, so later tests start plain.
    const auto plainStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // Read after the style is applied, as the ordinary colour may differ with it.
    const QColor normal = m_panel->titleEdit()->palette().color(QPalette::Text);
    // 8 units hold 枸杞子 with its 6; 宁夏 brings the title to 10, over by 2. The text is kept whole
    // and only marked.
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
    // Exactly at the limit is not over it: 10 of 10 goes back to the ordinary colour.
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 10"_s);
}

void TestTitleBuilderPanel::marksFromTheList()
{
    m_panel->toggleRoot(u"枸杞子"_s);
    m_panel->toggleRoot(u"特级"_s);
    QListWidget *list = m_panel->wordList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), u"特级（必含）"_s);
    // The list's actions work on the selected rows, so the item is selected before the action is
    // triggered.
    list->item(1)->setSelected(true);
    // The action is found by its position; the text check after it fails clearly if the order of
    // the actions changes.
    QAction *avoid = list->actions().at(1);
    QCOMPARE(avoid->text(), u"排除"_s);
    avoid->trigger();
    QCOMPARE(m_panel->title().text, u"枸杞子"_s);
    // Excluding a word takes it out of the title but keeps it in the list with its new mark, so it
    // can be brought back.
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
    // A known text is put on the clipboard first, to show that copying an empty title leaves it as
    // it was.
    QApplication::clipboard()->setText(u"之前的内容"_s);
    m_panel->copyTitle();
    QCOMPARE(QApplication::clipboard()->text(), u"之前的内容"_s);
    m_panel->toggleRoot(u"宁夏"_s);
    m_panel->toggleRoot(u"500g"_s);
    QTest::mouseClick(m_panel->copyButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), u"宁夏500g"_s);
    // Both attempts give a message, the empty one and the one that copied.
    QCOMPARE(said.size(), 2);
}

// Typing, deleting and pasting in the box: the length, the red past the budget, the coverage and
// the words follow the text as it stands.
void TestTitleBuilderPanel::editedInPlace()
{
    TitleBox *box = m_panel->titleEdit();
    box->setFocus();
    typeText(box, u"枸杞子宁夏"_s);
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 60"_s);
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"枸杞子"_s, u"宁夏"_s}));
    // No keyword is complete yet: 枸杞子 宁夏 特级 lacks 特级 and 宁夏 枸杞子 500g lacks 500g. A part of a
    // keyword counts for nothing.
    QCOMPARE(m_panel->coverageLabel()->text(), u"覆盖 %1%"_s.arg(QLocale().toString(0.0, 'f', 1)));
    typeText(box, u"特级"_s);
    QCOMPARE(m_panel->title().text, u"枸杞子宁夏特级"_s);
    // 特级 completes the first keyword, with heat 1.0 of 2.25 in all, which gives 44.4 %.
    QCOMPARE(m_panel->coverageLabel()->text(),
        u"覆盖 %1%"_s.arg(QLocale().toString(100 / 2.25, 'f', 1)));
    m_panel->setBudget(12);
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 14 / 12（超出 2）"_s);
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0xdc, 0x26, 0x26));
    // Two presses delete 特级 one character at a time and bring the length from 14 back to 10, under
    // the budget of 12.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(m_panel->usedLabel()->text(), u"已用 10 / 12"_s);
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"枸杞子"_s, u"宁夏"_s}));
    // Reordered: 宁夏 cut and pasted before 枸杞子; a line break pasted is dropped.
    box->moveCursor(QTextCursor::End);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);
    box->moveCursor(QTextCursor::Start);
    // The trailing line break stands for text copied from a page or a sheet; a title is a single
    // line.
    QApplication::clipboard()->setText(u"宁夏\n"_s);
    box->paste();
    QCOMPARE(m_panel->title().text, u"宁夏枸杞子"_s);
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"宁夏"_s, u"枸杞子"_s}));
    // Enter starts no second line.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->toPlainText(), u"宁夏枸杞子"_s);
}

// The seller's brand first and 自动组合's candidates, the same titles as the builder's (the
// command line's) for the same options.
void TestTitleBuilderPanel::brandAndCandidates()
{
    const RootWordTable table = titlesets::tableOf(titlesets::kCatFood);
    m_panel->setRootWords(table);
    m_panel->brandEdit()->setText(u"皇家"_s);
    m_panel->autoCompose();
    TitleOptions options;
    options.brand = u"皇家"_s;
    const TitleCandidates expected = buildTitles(table, options, 3);
    // The test picks the candidate at index 1 below, so there must be at least two.
    QVERIFY(expected.titles.size() >= 2);
    QCOMPARE(m_panel->title().text, expected.titles.front().text);
    QVERIFY(m_panel->title().text.startsWith(u"皇家"_s));
    QCOMPARE(m_panel->candidateBox()->count(), expected.titles.size());
    QVERIFY(m_panel->candidateBox()->isEnabled());
    m_panel->chooseCandidate(1);
    QCOMPARE(m_panel->title().text, expected.titles.at(1).text);
    QCOMPARE(m_panel->titleEdit()->toPlainText(), expected.titles.at(1).text);

    // 适用 before the device brand of an accessory.
    m_panel->clearTitle();
    // The brand and title of the first half are cleared, so they play no part in the charger
    // title.
    m_panel->brandEdit()->clear();
    m_panel->setRootWords(titlesets::tableOf(titlesets::kCharger));
    m_panel->forDeviceBox()->setChecked(true);
    m_panel->autoCompose();
    QCOMPARE(m_panel->title().text, u"适用苹果充电器20w快充typec"_s);
}

void TestTitleBuilderPanel::checksTheTitle()
{
    m_panel->setRootWords(titlesets::tableOf(titlesets::kCatFood));
    QSignalSpy said(m_panel.get(), &TitleBuilderPanel::said);
    // With nothing in the box there is nothing to check: a message is given and the result label
    // stays hidden.
    m_panel->checkTitle();
    QVERIFY(m_panel->checkLabel()->isHidden());
    QCOMPARE(said.size(), 1);
    // A listing's title pasted in.
    QApplication::clipboard()->setText(u"皇家渴望猫粮成猫猫粮焖"_s);
    m_panel->titleEdit()->paste();
    QTest::mouseClick(m_panel->checkButton(), Qt::LeftButton);
    QVERIFY(m_panel->checkLabel()->isVisible());
    const QString found = m_panel->checkLabel()->text();
    // Each line answers one part of the pasted title: 猫粮 stands in it twice, 焖 is left over as a
    // single character, 皇家 and 渴望 are brands, and the hot keyword 猫粮 幼猫 lacks 幼猫.
    for (const QString &line : {u"重复的词：猫粮"_s, u"碎片（不成词的单字）：焖"_s,
             u"别家品牌：皇家、渴望"_s, u"没有覆盖的热门关键词：猫粮 幼猫"_s})
        QVERIFY2(found.contains(line), qPrintable(found));
    m_panel->brandEdit()->setText(u"皇家"_s);
    m_panel->checkTitle();
    // With 皇家 as the seller's own brand, only 渴望 is another's. The line break in the expected text
    // makes sure that no second brand follows it.
    QVERIFY2(m_panel->checkLabel()->text().contains(u"别家品牌：渴望\n"_s),
        qPrintable(m_panel->checkLabel()->text()));
}

// Another run chosen shows its own title; back again, the title as the seller typed it.
void TestTitleBuilderPanel::keepsTheTypedTitleOfARun()
{
    m_panel->setRun(1, gojiRoots());
    // The space and the full-width exclamation mark belong to no word. They come back only if the
    // text itself is kept for the run and not put together again from its words.
    typeText(m_panel->titleEdit(), u"宁夏 枸杞子！"_s);
    m_panel->setRun(2, titlesets::tableOf(titlesets::kCatFood));
    QCOMPARE(m_panel->titleEdit()->toPlainText(), QString());
    QCOMPARE(m_panel->title().coverage, 0.0);
    m_panel->setRun(1, gojiRoots());
    QCOMPARE(m_panel->titleEdit()->toPlainText(), u"宁夏 枸杞子！"_s);
    // The words are read again from the restored text, without the punctuation.
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"宁夏"_s, u"枸杞子"_s}));
}

// The box's title is cut and checked with the lists the run's roots are counted with.
void TestTitleBuilderPanel::readsWithTheRunsWordLists()
{
    m_panel->setRootWords(titlesets::tableOf(titlesets::kFlask));
    AnalysisWordLists lists;
    // As a word of the user's list 焖烧王 is cut in one piece. Split up, it could leave single
    // characters that the check reports as fragments, which the last check rules out.
    lists.userWords = WordList({u"焖烧王"_s});
    lists.stopWords = shippedWordList(ShippedWordList::StopWords);
    lists.banned = WordList({u"神器"_s});
    // The lists are set before the typing, so the text is cut with them from the start.
    m_panel->setWordLists(lists);
    typeText(m_panel->titleEdit(), u"保温杯焖烧王神器"_s);
    // A banned word is still a word of the title; it is the check that names it.
    QCOMPARE(m_panel->words(Mark::Must), (QStringList{u"保温杯"_s, u"焖烧王"_s, u"神器"_s}));
    m_panel->checkTitle();
    const QString found = m_panel->checkLabel()->text();
    QVERIFY2(found.contains(u"违禁词：神器\n"_s), qPrintable(found));
    QVERIFY2(!found.contains(u"碎片"_s), qPrintable(found));
}

QTEST_MAIN(TestTitleBuilderPanel)
#include "TestTitleBuilderPanel.moc"
