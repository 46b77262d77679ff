/*
 * Drives the keyword mining page of the main window through its own widgets and checks what it
 * shows, sends, exports and remembers. A mining test scripts a LoopbackServer with a lambda from
 * request to reply, points a MiningWindow at its host, types names, starts a run and waits for
 * runEnded; then it reads the table model, the status label and the requests the server received.
 * Where HTTP does not matter, a bare MiningPage gets a fake query source instead. Pages made
 * within one test share the scratch settings, so a later page sees what an earlier one stored, and
 * init() clears them between tests.
 */
#include "BlankWrappedText.h"
#include "EventLoop.h"
#include "FakeQuerySource.h"
#include "FileDialogRows.h"
#include "FittedText.h"
#include "KeywordTable.h"
#include "KeywordTableExport.h"
#include "KeywordTableXlsx.h"
#include "LoopbackServer.h"
#include "MinedKeywordModel.h"
#include "MiningOptions.h"
#include "MiningPage.h"
#include "PageControls.h"
#include "QtChineseTranslation.h"
#include "QuerySource.h"
#include "ScratchSettings.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "WordList.h"
#include "XlsxCells.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using queyu::MinedKeyword;
using queyu::MinedKeywordList;
using queyu::MiningPage;
using queyu::test::control;
using queyu::test::keywordTableOf;
using queyu::test::LoopbackServer;
using queyu::test::ReceivedRequest;
using queyu::test::RefusingPort;
using queyu::test::ScriptedReply;

namespace {

using Replies = QHash<QString, QList<std::pair<QString, QString>>>;

// The item name a request asked about: its q value, form-decoded.
QString itemNameOf(const ReceivedRequest &request)
{
    // Takes everything after the last "&q=" to the end of the target, so q has to be the last
    // parameter. Without that marker the name is empty.
    const QByteArray target = request.target;
    const qsizetype at = target.lastIndexOf("&q=");
    QByteArray value = at < 0 ? QByteArray() : target.mid(at + 3);
    // The plus signs must go before the percent decoding, or an encoded plus would become a blank
    // as well: "a%2Bb+c" turns into "a%2Bb c" and then "a+b c".
    value.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

// A service that answers each name from the table, and an empty list for other names.
queyu::test::ReplyHandler answering(const Replies &replies)
{
    // The table is captured by value because the handler outlives the argument:
    // expansionsAndPoliteness() passes a temporary.
    return [replies](const ReceivedRequest &request) {
        // QHash::value() gives an empty list for a name that is not in the table. That is a valid
        // answer with no keywords, which the page does not count as a failure.
        return ScriptedReply::suggestions(replies.value(itemNameOf(request)));
    };
}

// The lists overlap on purpose of the checks on repeats: 枸杞茶 comes under both names and 红枣片 comes
// back for itself. One level deep this makes five queries: 枸杞, 红枣, then 枸杞茶, 枸杞子 (no entry, so an
// empty answer) and 红枣片. A repeated keyword gives no second row but still takes its place in the
// reply, which is why 红枣干片 has position 2 in kMined with no row at position 1.
const Replies kReplies{
    {u"枸杞"_s, {{u"枸杞茶"_s, u"120"_s}, {u"枸杞子"_s, u"98"_s}}},
    {u"红枣"_s, {{u"红枣片"_s, u"7"_s}, {u"枸杞茶"_s, u"3"_s}}},
    {u"枸杞茶"_s, {{u"枸杞茶包"_s, u"2"_s}}},
    {u"红枣片"_s, {{u"红枣片"_s, u"1"_s}, {u"红枣干片"_s, u"10"_s}}},
};

// The rows kReplies gives for 枸杞 and 红枣 one level deep, in the miner's order.
const MinedKeywordList kMined{
    {u"枸杞"_s, u"枸杞"_s, 0, 1, u"枸杞茶"_s, u"120"_s},
    {u"枸杞"_s, u"枸杞"_s, 0, 2, u"枸杞子"_s, u"98"_s},
    {u"红枣"_s, u"红枣"_s, 0, 1, u"红枣片"_s, u"7"_s},
    {u"枸杞"_s, u"枸杞茶"_s, 1, 1, u"枸杞茶包"_s, u"2"_s},
    {u"红枣"_s, u"红枣片"_s, 1, 2, u"红枣干片"_s, u"10"_s},
};

// What the page says, whole: its status line shows two lines of it at most.
QString said(MiningPage *page)
{
    // The tooltip holds the message unshortened, and after failures further lines with details;
    // the section up to the first line break is the message alone.
    return control<QLabel>(page, "c.statusLabel")->toolTip().section(u'\n', 0, 0);
}

QStringList keywordsOf(const MinedKeywordList &rows)
{
    // Row order and repeats are kept, so a comparison of the result checks the order as well as
    // the content.
    QStringList keywords;
    for (const MinedKeyword &row : rows)
        keywords << row.keyword;
    return keywords;
}

// A window whose queries go to host, which opens no pages and mines without pauses.
class MiningWindow : public TForm1
{
public:
    // stall: how long a query may go without a byte before it fails (short, for the tests of
    // failures; long where a query that never answers must not fail on a slow machine).
    explicit MiningWindow(const QString &host, std::chrono::milliseconds stall = 2s)
    {
        // The host and the stall time have to be in place before a run starts, as the page's
        // queries go by these options.
        queyu::QueryOptions options;
        options.host = host;
        options.stallTimeout = stall;
        setQueryOptions(options);
        // Reporting success without opening anything keeps a browser from starting during the
        // tests. statusBarShowsThePageInFront() puts in an opener that fails.
        setLinkOpener([](const QString &) { return true; });
        // Four at a time, no interval, at most 1000 queries. The fourth argument, the slowest
        // interval, is left at its default, so a run can still be slowed when the service asks for
        // it; tests that must not be slowed pass 0ms there.
        page()->setPoliteness(4, 0ms, 1000);
    }

    MiningPage *page() const { return TabSheet3; }

    // Mines names depth levels deep and waits for the run to end.
    bool mine(const QString &names, int depth)
    {
        // Only the names and the depth are set here. Suffixes, check boxes and politeness stay as
        // the test left them, so they are set before this call.
        control<QPlainTextEdit>(page(), "c.namesEdit")->setPlainText(names);
        control<QSpinBox>(page(), "c.depthBox")->setValue(depth);
        // The spy has to exist before the click, or an early end would be lost. QSignalSpy::wait()
        // reports signals that arrive while it waits, so this also relies on a run ending from the
        // event loop and not within the click.
        QSignalSpy ended(page(), &MiningPage::runEnded);
        QTest::mouseClick(control<QPushButton>(page(), "c.startButton"), Qt::LeftButton);
        // False means either that the run did not end within 20 seconds or that it reported its
        // end more than once.
        return ended.wait(20'000) && ended.size() == 1;
    }
};

// A source that answers every query at once from the event loop with count keywords of its own.
std::unique_ptr<queyu::QuerySource> instantSource(int count)
{
    // The keywords are the query's name, a blank and a number from 0: with a count of 50 the last
    // one for 名称199 is "名称199 49". A count of 0 makes queries that succeed and find nothing.
    auto source = std::make_unique<queyu::test::FakeQuerySource>();
    source->answersAtOnce = true;
    source->madeKeywords = count;
    return source;
}

} // namespace

// The 长尾挖掘 page, mining against a loopback service.
class TestMiningPage : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds these slots through the meta-object: initTestCase() runs once, init() before
    // each test and each data row, and a slot ending in _data supplies the rows for the slot of
    // the same name. A new test has to be declared in this section to be run.
    void initTestCase();
    void init();
    void pageAndLayout();
    void pageOpenedAfterStart();
    void minesIntoTheTable();
    void sortsAndFilters();
    void expansionsAndPoliteness();
    void politenessBeforeTheControls();
    void planAndLimitBeforeTheStart();
    void stopKeepsRows();
    void failuresAreCountedAndListed();
    void everyQueryFailed();
    void serviceRefusesTheRun();
    void showsTheSlowedPace();
    void showsTheWaitTheServiceAskedFor();
    void pageInsteadOfSuggestionsFails();
    void exports();
    void copiesSelectedRows();
    void doubleClickQueriesOnFirstPage();
    void firstPageQueriesDuringRun();
    void statusBarShowsThePageInFront();
    void settingsComeBack();
    void importsNames_data();
    void importsNames();
    void fileDialogsOpenWhereFilesAreKept();
    void rowsArriveInBatches();
    void closingDuringRunEndsCleanly();
    void aboutTextBreaksAtBlanks();
    void itemNameOfAnyLength();
    void ctrlEnterStarts();
    void statusLineFits_data();
    void statusLineFits();
    void everyControlExplainsItself();
    void typedSuffixesAndModifiers();

private:
    // A member, so it lasts from initTestCase() to the last test. init() empties it, and
    // typedSuffixesAndModifiers() looks for the user's word list under its path.
    queyu::test::ScratchSettings m_settings;
};

void TestMiningPage::initTestCase()
{
    // A failure in initTestCase() makes QtTest skip the tests, so none of them runs without
    // working scratch settings.
    QVERIFY(m_settings.isValid());
    // Size hints depend on the style, so it is set before a window is made: the checks that
    // captions fit measure under this one style.
    QVERIFY(queyu::StyleManager::trySetStyle(u"Emerald Light Slate"_s, false));
}

void TestMiningPage::init()
{
    // Each test starts without remembered settings.
    m_settings.reset();
}

void TestMiningPage::pageAndLayout()
{
    // A plain TForm1, not a MiningWindow, because the defaults themselves are checked below and
    // MiningWindow changes the politeness.
    TForm1 form;
    QCOMPARE(form.PageControl1->count(), 3);
    QCOMPARE(form.PageControl1->widget(1), form.TabSheet3);
    QCOMPARE(form.PageControl1->tabText(1), u"长尾挖掘"_s);
    QCOMPARE(form.PageControl1->tabText(2), u"关于"_s);
    QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1);

    // The page comes to the front before the window is shown, since its controls are made when it
    // first shows. Without them findChildren() would return an empty list and the loops below
    // would pass with nothing checked.
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    MiningPage *page = form.TabSheet3;
    const QRect inside = page->rect();
    // geometry() is relative to the parent, so only direct children can be held against the page's
    // own rectangle. The controls inside the keyword table are measured against the table's
    // rectangle further down.
    for (QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        QVERIFY2(inside.contains(control->geometry()), qPrintable(name));
        QCOMPARE(control->font(), form.font());
        // Every caption fits its control at the window's font.
        if (qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control))
            QVERIFY2(control->sizeHint().width() <= control->width(),
                qPrintable(u"%1: %2 > %3"_s.arg(name)
                               .arg(control->sizeHint().width())
                               .arg(control->width())));
    }
    // So do those of the keyword table, and they keep inside it.
    const QRect table = keywordTableOf(page)->rect();
    QTableView *const view = control<QTableView>(page, "table");
    QLineEdit *const filterEdit = control<QLineEdit>(page, "filterEdit");
    for (QWidget *shown : std::initializer_list<QWidget *>{control<QLabel>(page, "filterLabel"),
             filterEdit, control<QCheckBox>(page, "bannedBox"), control<QLabel>(page, "shownLabel"),
             control<QPushButton>(page, "copyButton"), control<QPushButton>(page, "csvButton"),
             control<QPushButton>(page, "xlsxButton"), view}) {
        QVERIFY2(table.contains(shown->geometry()), qPrintable(shown->objectName()));
        // The view and the filter box may be narrower than their hints: they scroll their content,
        // while a label or button would cut off its caption.
        QVERIFY2(
            shown->sizeHint().width() <= shown->width() || shown == view || shown == filterEdit,
            qPrintable(shown->objectName()));
    }
    // No two controls overlap.
    const QList<QWidget *> controls = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // With j starting at i + 1 each pair is compared once and no control with itself. Rectangles
    // that merely touch do not intersect: one 10 pixels wide at x = 0 ends at 9, so a neighbour
    // may start at 10.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                qPrintable(controls[i]->objectName() + u" / "_s + controls[j]->objectName()));
    }
    // The politeness of the command line, shown.
    QCOMPARE(control<QLabel>(page, "c.politenessLabel")->text(),
        u"同时 4 个 · 间隔 100 毫秒 · 至多 1000 次查询"_s);
    // The options a run would get are read back as well, so the label and the run cannot drift
    // apart unnoticed.
    const queyu::MiningOptions options = page->miningOptions();
    QCOMPARE(options.concurrency, 4);
    QCOMPARE(options.interval, 100ms);
    QCOMPARE(options.maxQueries, 1000);
    QCOMPARE(control<QSpinBox>(page, "c.depthBox")->maximum(), 3);
    // Start is enabled even with no names typed; start() then asks for them. Stop needs a run and
    // the CSV button needs rows, so both begin disabled.
    QVERIFY(control<QPushButton>(page, "c.startButton")->isEnabled());
    QVERIFY(!control<QPushButton>(page, "c.stopButton")->isEnabled());
    QVERIFY(!control<QPushButton>(page, "csvButton")->isEnabled());
}

void TestMiningPage::pageOpenedAfterStart()
{
    // The page's controls are made when it first shows, and show with it.
    TForm1 form;
    // The window is shown with its first page in front. The mining page has no push buttons at
    // this point, so its controls have not been made yet.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.TabSheet3->findChildren<QPushButton *>().isEmpty());
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    // Lets the events posted by the page change be handled, so that visibility and fonts are
    // settled before they are read.
    QCoreApplication::processEvents();
    MiningPage *page = form.TabSheet3;
    QVERIFY(control<QPushButton>(page, "c.startButton")->isVisible());
    QVERIFY(control<QTableView>(page, "table")->isVisible());
    QCOMPARE(control<QPlainTextEdit>(page, "c.namesEdit")->font(), form.font());
    QCOMPARE(control<QTableView>(page, "table")->horizontalHeader()->font(), form.font());
    QVERIFY(control<QPushButton>(page, "c.startButton")->isEnabled());
}

void TestMiningPage::minesIntoTheTable()
{
    // The server is declared before the window, so the window is destroyed first and its queries
    // never outlive the service they talk to.
    LoopbackServer server(answering(kReplies));
    MiningWindow form(server.host());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The input has an empty line, blanks around 红枣 and 枸杞 twice. After trimming and dropping
    // repeats, two names are left.
    QVERIFY(form.mine(u"枸杞\n\n 红枣 \n枸杞"_s, 1));

    MiningPage *page = form.page();
    QCOMPARE(keywordTableOf(page)->model()->rows(), kMined);
    QCOMPARE(keywordTableOf(page)->shownRows(), kMined);
    // The table shows them in that order, with their counts.
    const QAbstractItemModel *shown = control<QTableView>(page, "table")->model();
    // The view's columns are the keyword, its count, the level and the query that found it. Row 4
    // is therefore 红枣干片, 10, 1, 红枣片.
    QCOMPARE(shown->rowCount(), 5);
    QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), u"次数"_s);
    QCOMPARE(shown->index(4, 0).data().toString(), u"红枣干片"_s);
    QCOMPARE(shown->index(4, 1).data().toString(), u"10"_s);
    QCOMPARE(shown->index(4, 2).data().toString(), u"1"_s);
    QCOMPARE(shown->index(4, 3).data().toString(), u"红枣片"_s);
    // Two names and three keywords queried; the repeated name once, the known keyword not again.
    QCOMPARE(server.requestCount(), 5);
    // Value and maximum are equal at the end: the maximum has taken in the queries of the second
    // level, which could not be known at the start.
    QCOMPARE(control<QProgressBar>(page, "c.progressBar")->value(), 5);
    QCOMPARE(control<QProgressBar>(page, "c.progressBar")->maximum(), 5);
    // More text follows the count, so only the beginning is compared. The message is passed on so
    // that a failure shows what the label really said.
    QVERIFY2(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"完成：关键词 5 个"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->text()));
    QVERIFY(!page->isRunning());
    QVERIFY(control<QPushButton>(page, "c.startButton")->isEnabled());
    QVERIFY(!control<QPushButton>(page, "c.stopButton")->isEnabled());
    QVERIFY(control<QPushButton>(page, "csvButton")->isEnabled());
    // The first page was left alone.
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    // 枸杞子 is the text the first page starts with. Tests that click Button3 without typing anything
    // query this name.
    QCOMPARE(form.Edit_Url->text(), u"枸杞子"_s);
}

void TestMiningPage::sortsAndFilters()
{
    // These counts tell sorting by number from sorting by text. As text, ascending order would be
    // empty, 10, 100, 11, 9; as numbers it is empty, 9, 10, 11, 100, with the missing count below
    // the smallest number.
    const Replies replies{{u"a"_s,
        {{u"九"_s, u"9"_s}, {u"一百"_s, u"100"_s}, {u"十"_s, u"10"_s}, {u"无"_s, QString()},
            {u"茶十一"_s, u"11"_s}}}};
    LoopbackServer server(answering(replies));
    MiningWindow form(server.host());
    QVERIFY(form.mine(u"a"_s, 0));
    MiningPage *page = form.page();

    control<QTableView>(page, "table")->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(keywordsOf(keywordTableOf(page)->shownRows()),
        (QStringList{u"无"_s, u"九"_s, u"十"_s, u"茶十一"_s, u"一百"_s}));
    control<QTableView>(page, "table")->sortByColumn(1, Qt::DescendingOrder);
    QCOMPARE(keywordsOf(keywordTableOf(page)->shownRows()),
        (QStringList{u"一百"_s, u"茶十一"_s, u"十"_s, u"九"_s, u"无"_s}));

    // The filter matches anywhere in the keyword and leaves the sorting alone: 茶十一 (11) still
    // stands before 十 (10), as the descending order is in force.
    control<QLineEdit>(page, "filterEdit")->setText(u"十"_s);
    QCOMPARE(keywordsOf(keywordTableOf(page)->shownRows()), (QStringList{u"茶十一"_s, u"十"_s}));
    control<QLineEdit>(page, "filterEdit")->clear();
    // Section -1 means no sorted column, which brings back the order of the model. The clicks
    // further down start from this state as well.
    control<QTableView>(page, "table")
        ->horizontalHeader()
        ->setSortIndicator(-1, Qt::AscendingOrder);
    const QStringList minerOrder{u"九"_s, u"一百"_s, u"十"_s, u"无"_s, u"茶十一"_s};
    QCOMPARE(keywordsOf(keywordTableOf(page)->shownRows()), minerOrder);

    // Clicks on 次数: the largest first, then the smallest, then the miner's order again.
    form.show();
    form.PageControl1->setCurrentWidget(page);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHeaderView *header = control<QTableView>(page, "table")->horizontalHeader();
    // The point is the middle of the 次数 section in viewport coordinates, so the clicks go to the
    // header's viewport. Near a section's edge a click could be taken for the start of a resize.
    const QPoint count(
        header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QStringList orders;
    // Each order is stored as one string, so all three steps of the cycle are compared together
    // and a failure shows them all.
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, count);
        orders << keywordsOf(keywordTableOf(page)->shownRows()).join(u',');
    }
    QCOMPARE(orders,
        (QStringList{u"一百,茶十一,十,九,无"_s, u"无,九,十,茶十一,一百"_s, minerOrder.join(u',')}));
}

void TestMiningPage::expansionsAndPoliteness()
{
    // With an empty table every query gets an empty answer, so the requests come from the name and
    // its expansions alone.
    LoopbackServer server(answering({}));
    MiningWindow form(server.host());
    MiningPage *page = form.page();
    QTemporaryDir dir;
    QFile suffixes(dir.filePath(u"suffixes.txt"_s));
    QVERIFY(suffixes.open(QIODevice::WriteOnly));
    // The leading blank, the empty line and the Windows line end must all go, leaving the two
    // suffixes 茶 and 包邮.
    suffixes.write(QString::fromUtf8(" 茶\n\n包邮\r\n").toUtf8());
    suffixes.close();

    // The box cannot be ticked while no list is loaded. Loading one enables and ticks it and puts
    // the number of suffixes in its caption.
    QVERIFY(!control<QCheckBox>(page, "c.suffixBox")->isEnabled());
    QVERIFY(page->loadSuffixes(suffixes.fileName()));
    QVERIFY(control<QCheckBox>(page, "c.suffixBox")->isChecked());
    QCOMPARE(control<QCheckBox>(page, "c.suffixBox")->text(), u"后缀 2 个"_s);
    control<QCheckBox>(page, "c.digitsBox")->setChecked(true);
    // The name alone, ten digits and two suffixes would make 1 + 10 + 2 = 13 queries. The limit of
    // 5 leaves the bare name and the digits 0 to 3, so digits come before loaded suffixes.
    page->setPoliteness(2, 0ms, 5);
    QCOMPARE(control<QLabel>(page, "c.politenessLabel")->text(),
        u"同时 2 个 · 间隔 0 毫秒 · 至多 5 次查询"_s);
    QVERIFY(form.mine(u"枸杞"_s, 0));

    QStringList asked;
    for (const ReceivedRequest &request : server.requests())
        asked << itemNameOf(request);
    // Two requests may be in flight together and reach the server in either order, so the names
    // are sorted before they are compared.
    asked.sort();
    QCOMPARE(asked, (QStringList{u"枸杞"_s, u"枸杞0"_s, u"枸杞1"_s, u"枸杞2"_s, u"枸杞3"_s}));
    QCOMPARE(server.peakRequestsInFlight() <= 2, true);
    QVERIFY2(
        control<QLabel>(page, "c.statusLabel")->text().contains(u"；已达 5 次上限，其余未查询"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->text()));
    // Nothing found is no failure.
    QVERIFY(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"完成：关键词 0 个"_s));
}

void TestMiningPage::politenessBeforeTheControls()
{
    // The first call builds the page's controls; what it set must still hold afterwards, the
    // slowest pace too.
    MiningPage page;
    // The slowest interval of 0 ms is below the normal one of 7 ms. miningOptions() gives both
    // back as they were set, without raising the one to the other.
    page.setPoliteness(3, 7ms, 9, 0ms);
    const queyu::MiningOptions options = page.miningOptions();
    QCOMPARE(options.concurrency, 3);
    QCOMPARE(options.interval, 7ms);
    QCOMPARE(options.maxQueries, 9);
    QCOMPARE(options.maxInterval, 0ms);
    QCOMPARE(control<QLabel>(&page, "c.politenessLabel")->text(),
        u"同时 3 个 · 间隔 7 毫秒 · 至多 9 次查询"_s);
}

void TestMiningPage::planAndLimitBeforeTheStart()
{
    MiningPage page;
    // The source finds nothing, so the number of queries follows from the names and expansions
    // alone, and no network is involved.
    page.setQuerySourceFactory([](const queyu::QueryOptions &) { return instantSource(0); });
    QProgressBar *bar = control<QProgressBar>(&page, "c.progressBar");
    // Three names and ten digits: 33 queries on the first level, counted ahead.
    control<QPlainTextEdit>(&page, "c.namesEdit")->setPlainText(u"甲\n乙\n丙"_s);
    control<QCheckBox>(&page, "c.digitsBox")->setChecked(true);
    // 3 names × (1 bare + 10 digits) = 33. The bar need not change within the call that ticks the
    // box, so the check repeats while events are handled.
    QTRY_COMPARE(bar->text(), u"计划 33 次，上限 1000"_s);
    QVERIFY2(
        bar->toolTip().startsWith(u"计划 33 次查询，上限 1000\n"_s), qPrintable(bar->toolTip()));
    // Deeper levels are known only as the run goes on.
    control<QSpinBox>(&page, "c.depthBox")->setValue(1);
    // "At least" appears with depth 1 because each keyword found on the first level may add a
    // query on the next.
    QTRY_COMPARE(bar->text(), u"计划至少 33 次，上限 1000"_s);

    // The seller's limit, as --max-queries: the plan says it cuts the first level.
    control<QSpinBox>(&page, "c.maxQueriesBox")->setValue(20);
    QCOMPARE(control<QLabel>(&page, "c.politenessLabel")->text(),
        u"同时 4 个 · 间隔 100 毫秒 · 至多 20 次查询"_s);
    QCOMPARE(page.miningOptions().maxQueries, 20);
    QTRY_COMPARE(bar->text(), u"第一层 33 次，超出上限 20"_s);
    QVERIFY(bar->toolTip().startsWith(u"计划第一层 33 次查询，超出上限 20：只查询前 20 次"_s));
    // The plan is only text on the bar; no progress shows before a run.
    QCOMPARE(bar->value(), 0);

    // From the start the run says the limit cuts it, and it sends only as many.
    control<QSpinBox>(&page, "c.depthBox")->setValue(0);
    QSignalSpy ended(&page, &MiningPage::runEnded);
    page.start();
    // The fake source answers from the event loop, so straight after start() no answer has arrived
    // and the first message of the run can still be read. The limit is locked for as long as the
    // run uses it.
    QVERIFY2(said(&page).contains(u"计划超出上限 20 次，其余不查询"_s), qPrintable(said(&page)));
    QVERIFY(!control<QSpinBox>(&page, "c.maxQueriesBox")->isEnabled());
    QVERIFY(ended.wait(10'000));
    // The bar counts to the limit and not to the 33 planned, so a run that was cut still ends with
    // a full bar.
    QCOMPARE(bar->maximum(), 20);
    QCOMPARE(bar->value(), 20);
    QVERIFY2(said(&page).contains(u"已达 20 次上限"_s), qPrintable(said(&page)));

    // The limit is kept with the page's settings.
    MiningPage next;
    // This second page has nothing but the settings to take the 20 from, as it was never given a
    // limit.
    QCOMPARE(control<QSpinBox>(&next, "c.maxQueriesBox")->value(), 20);
    QCOMPARE(next.miningOptions().maxQueries, 20);
}

void TestMiningPage::stopKeepsRows()
{
    // The first name is answered, the others never are.
    LoopbackServer server([](const ReceivedRequest &request) {
        // Only a gets an answer; for b the connection stays open without a reply, which keeps the
        // run going until it is stopped.
        if (itemNameOf(request) == u"a"_s)
            return ScriptedReply::suggestions({{u"a1"_s, u"5"_s}, {u"a2"_s, u"4"_s}});
        return ScriptedReply::silence();
    });
    // b waits for an answer until the stop, however long the machine takes to get there.
    MiningWindow form(server.host(), 60s);
    MiningPage *page = form.page();
    // One query at a time makes the order certain: a is answered, b waits, and c is not sent
    // before b is finished.
    page->setPoliteness(1, 0ms, 1000);
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb\nc"_s);
    QSignalSpy ended(page, &MiningPage::runEnded);
    control<QPushButton>(page, "c.startButton")->click();
    QVERIFY(page->isRunning());
    QVERIFY(!control<QPushButton>(page, "c.startButton")->isEnabled());
    QVERIFY(!control<QPlainTextEdit>(page, "c.namesEdit")->isEnabled());
    // Both waits are needed before the stop: the two rows show that a is done, and the second
    // request shows that b is in flight. Without the second one, the stop could come before b was
    // sent and the count of 2 below would not hold.
    QTRY_COMPARE_WITH_TIMEOUT(keywordTableOf(page)->model()->rowCount(), 2, 10'000);
    QVERIFY(server.waitForRequests(2, 5s));

    control<QPushButton>(page, "c.stopButton")->click();
    // The button is disabled at once, before the run has ended, so a second click cannot stop it
    // again.
    QVERIFY(!control<QPushButton>(page, "c.stopButton")->isEnabled());
    QVERIFY(ended.wait(5'000));
    QCOMPARE(ended.size(), 1);
    QVERIFY(!page->isRunning());
    QCOMPARE(keywordsOf(keywordTableOf(page)->model()->rows()), (QStringList{u"a1"_s, u"a2"_s}));
    // The server received two requests but the message counts one query: b was broken off without
    // an answer.
    QCOMPARE(control<QLabel>(page, "c.statusLabel")->text(), u"已停止：查询 1 次，关键词 2 个"_s);
    QVERIFY(control<QPushButton>(page, "c.startButton")->isEnabled());
    QVERIFY(control<QPushButton>(page, "csvButton")->isEnabled());
    // Nothing more is asked or reported after the stop.
    QTest::qWait(300);
    // The pause above gives a late query or a second runEnded time to show up. The count stays at
    // 2, so c was never asked.
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(keywordTableOf(page)->model()->rowCount(), 2);

    // The next run starts afresh.
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a"_s);
    // The result has two rows and not four, so a new run clears the table before it adds its own.
    control<QPushButton>(page, "c.startButton")->click();
    QVERIFY(ended.wait(10'000));
    QCOMPARE(keywordsOf(keywordTableOf(page)->model()->rows()), (QStringList{u"a1"_s, u"a2"_s}));
}

void TestMiningPage::failuresAreCountedAndListed()
{
    // A 404 for b must not hold up its neighbours. The other names get their own name with a 1
    // added, so a row shows which query it came from.
    LoopbackServer server([](const ReceivedRequest &request) {
        if (itemNameOf(request) == u"b"_s)
            return ScriptedReply::http(404, "text/html", "<h1>404</h1>");
        return ScriptedReply::suggestions({{itemNameOf(request) + u"1"_s, u"1"_s}});
    });
    MiningWindow form(server.host());
    QVERIFY(form.mine(u"a\nb\nc"_s, 0));
    MiningPage *page = form.page();
    // The rows stand in the order of the names, with the failed one left out, although all three
    // queries may be in flight together.
    QCOMPARE(keywordsOf(keywordTableOf(page)->model()->rows()), (QStringList{u"a1"_s, u"c1"_s}));
    QVERIFY2(control<QLabel>(page, "c.statusLabel")->text().endsWith(u"，失败 1 次"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->text()));
    QVERIFY2(control<QLabel>(page, "c.statusLabel")
                 ->toolTip()
                 .contains(u"“b” 查询失败：服务器返回 404"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->toolTip()));
}

void TestMiningPage::everyQueryFailed()
{
    // Connections to this host are refused, so the failure comes from the network and not from an
    // HTTP status.
    const RefusingPort refusing;
    MiningWindow form(refusing.host());
    MiningPage *page = form.page();
    // Depth 2 is asked for, yet the message below counts 2 queries: without keywords there is
    // nothing to query on the deeper levels.
    QVERIFY(form.mine(u"a\nb"_s, 2));
    QCOMPARE(keywordTableOf(page)->model()->rowCount(), 0);
    QCOMPARE(control<QLabel>(page, "c.statusLabel")->text(),
        u"全部 2 次查询都失败了（无法连接服务器）"_s);
    QVERIFY(control<QLabel>(page, "c.statusLabel")
                ->toolTip()
                .contains(u"“a” 查询失败：无法连接服务器"_s));
    QVERIFY(!control<QPushButton>(page, "csvButton")->isEnabled());
}

void TestMiningPage::serviceRefusesTheRun()
{
    // Every query is sent to a login page elsewhere: the run stops itself and says why. One at a
    // time with no interval and none slower to go to, the pace is the slowest from the start.
    LoopbackServer server([](const ReceivedRequest &) {
        // The redirect itself is the refusal. It points to a name under the reserved .example
        // domain, where no service can answer.
        return ScriptedReply::http(302, {}, {}, {{"Location", "http://login.example/"}});
    });
    MiningWindow form(server.host());
    MiningPage *page = form.page();
    // The fourth argument sets the slowest interval to 0 ms, the same as the normal one.
    page->setPoliteness(1, 0ms, 1000, 0ms);
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << u"n%1"_s.arg(i);
    QVERIFY(form.mine(names.join(u'\n'), 0));
    QVERIFY2(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"服务拒绝了查询，已停止"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->text()));
    // How many queries it takes to give up is left open here; it is enough that the run stops
    // before all 20 names are asked.
    QVERIFY(server.requestCount() < 20);
    QVERIFY(control<QPushButton>(page, "c.startButton")->isEnabled());
}

void TestMiningPage::showsTheSlowedPace()
{
    // The first request is refused while four are in flight; the answers take their time.
    auto refusedOnce = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([refusedOnce](const ReceivedRequest &request) {
        // exchange() returns the old value, so exactly one request sees false and gets the 429,
        // whichever comes first. The shared pointer makes copies of the handler use the same flag.
        if (!refusedOnce->exchange(true))
            return ScriptedReply::http(429, "text/plain", "slow down");
        const ScriptedReply answer
            = ScriptedReply::suggestions({{itemNameOf(request) + u"1"_s, u"1"_s}});
        ScriptedReply reply;
        // The 600 ms go before the bytes of an ordinary reply, copied over step by step. They keep
        // the run alive long enough for the message about the slower pace to be seen.
        reply.wait(600ms);
        for (const ScriptedReply::Step &step : answer.steps())
            reply.write(step.bytes);
        return reply;
    });
    MiningWindow form(server.host());
    MiningPage *page = form.page();
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb\nc\nd"_s);
    QSignalSpy ended(page, &MiningPage::runEnded);
    control<QPushButton>(page, "c.startButton")->click();
    // One refusal takes the pace from 4 at a time with no interval to 2 at a time, one every 0.1
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        said(page).contains(u"已放慢至 每 0.1 秒 1 次，同时 2 个（服务限速）"_s), 10'000);
    QVERIFY(ended.wait(20'000));
    // Asked again, not failed.
    QCOMPARE(keywordTableOf(page)->model()->rowCount(), 4);
    QVERIFY2(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"完成：关键词 4 个"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->text()));
    // Four names and one repeat: the refused query is sent again and does not count as failed.
    QCOMPARE(server.requestCount(), 5);
}

void TestMiningPage::showsTheWaitTheServiceAskedFor()
{
    // The first request is asked to wait two seconds; the run waits, and says so.
    auto refusedOnce = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([refusedOnce](const ReceivedRequest &request) {
        // Retry-After gives the wait in seconds. It is sent once, so the repeated query is
        // answered and the run can finish.
        if (!refusedOnce->exchange(true))
            return ScriptedReply::http(429, "text/plain", "slow down", {{"Retry-After", "2"}});
        return ScriptedReply::suggestions({{itemNameOf(request) + u"1"_s, u"1"_s}});
    });
    MiningWindow form(server.host());
    MiningPage *page = form.page();
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb"_s);
    QSignalSpy ended(page, &MiningPage::runEnded);
    control<QPushButton>(page, "c.startButton")->click();
    // The seconds left change while the run waits, so the compared text ends just before that
    // number.
    QTRY_VERIFY_WITH_TIMEOUT(said(page).contains(u"服务要求等待 2 秒，还剩"_s), 10'000);
    QVERIFY(ended.wait(20'000));
    QCOMPARE(keywordTableOf(page)->model()->rowCount(), 2);
    QVERIFY2(!said(page).contains(u"服务要求等待"_s), qPrintable(said(page)));
}

void TestMiningPage::pageInsteadOfSuggestionsFails()
{
    // A page instead of the suggestion list for one name is that query's failure, after its
    // retry, not a list of its words: the other names are answered, and it is listed as failed.
    LoopbackServer server([](const ReceivedRequest &request) {
        // The status is 200, so only the content tells this reply from a suggestion list.
        if (itemNameOf(request) == u"b"_s)
            return ScriptedReply::http(200, "text/html", "<html><body>login</body></html>");
        return ScriptedReply::suggestions({{itemNameOf(request) + u"1"_s, u"1"_s}});
    });
    MiningWindow form(server.host());
    // With a slowest interval of 0 ms the repeat of b is not spread out by a slower pace.
    form.page()->setPoliteness(4, 0ms, 1000, 0ms);
    QVERIFY(form.mine(u"a\nb"_s, 0));
    MiningPage *page = form.page();
    QCOMPARE(keywordsOf(keywordTableOf(page)->model()->rows()), QStringList{u"a1"_s});
    QVERIFY2(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"完成：关键词 1 个"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->text()));
    // One request for a and two for b, the first try and its retry.
    QCOMPARE(server.requestCount(), 3);
    QVERIFY2(control<QLabel>(page, "c.statusLabel")
                 ->toolTip()
                 .contains(u"“b” 查询失败：回复不是推荐词列表"_s),
        qPrintable(control<QLabel>(page, "c.statusLabel")->toolTip()));
}

void TestMiningPage::exports()
{
    Replies replies = kReplies;
    // The added keyword holds a comma, a blank and double quotes, and its count is not a plain
    // number, so the CSV has to quote the one and pass the other through as text. kReplies is
    // constant, hence the copy.
    replies[u"枸杞"_s].append({u"枸杞,宁夏 \"特级\""_s, u"约 5 千"_s});
    LoopbackServer server(answering(replies));
    MiningWindow form(server.host());
    QVERIFY(form.mine(u"枸杞\n红枣"_s, 1));
    MiningPage *page = form.page();
    const MinedKeywordList rows = keywordTableOf(page)->model()->rows();
    // The five rows of kMined and the added keyword. Its own query on the next level has no entry
    // in the table and adds nothing.
    QCOMPARE(rows.size(), 6);

    QTemporaryDir dir;
    const QString csvPath = dir.filePath(u"枸杞.csv"_s);
    QVERIFY(keywordTableOf(page)->exportCsv(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The UTF-8 byte order mark comes first; Excel uses it to recognise the encoding of a CSV
    // file.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes, queyu::keywordTableCsv(rows, keywordTableOf(page)->model()->marks()));
    // With the 新 column, empty here: the history is off.
    QVERIFY(bytes.contains(
        QString::fromUtf8("\"枸杞,宁夏 \"\"特级\"\"\",约 5 千,0,枸杞,\r\n").toUtf8()));
    // Seven line ends for one header and six rows, so the last row is ended too.
    QCOMPARE(bytes.count("\r\n"), 7);
    QCOMPARE(control<QLabel>(page, "c.statusLabel")->text(), u"已导出 6 行到 枸杞.csv"_s);

    const QString xlsxPath = dir.filePath(u"枸杞.xlsx"_s);
    QVERIFY(keywordTableOf(page)->exportXlsx(xlsxPath));
    const QList<QStringList> cells = queyu::test::xlsxCells(xlsxPath);
    QCOMPARE(cells.size(), 7);
    QCOMPARE(cells.first(), queyu::keywordTableHeader() << u"新"_s);
    // cells[0] is the header, so row i is found at i + 1. The rows have four cells under a header
    // of five: the empty 新 cell at the end does not appear in what is read back.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MinedKeyword &row = rows[i];
        QCOMPARE(cells[i + 1],
            (QStringList{row.keyword, row.count, QString::number(row.level), row.query}));
    }

    // What the table shows is what is exported.
    control<QLineEdit>(page, "filterEdit")->setText(u"红枣"_s);
    csv.close(); // Windows replaces no file that is open
    QVERIFY(keywordTableOf(page)->exportCsv(csvPath));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The rows are 枸杞茶, 枸杞子, the added keyword, 红枣片, 枸杞茶包 and 红枣干片. The filter 红枣 leaves numbers 3
    // and 5, and the second list has one mark for each of the two.
    QCOMPARE(csv.readAll(), queyu::keywordTableCsv({rows[3], rows[5]}, {false, false}));
    QCOMPARE(control<QLabel>(page, "c.statusLabel")->text(), u"已导出 2 行（已筛选）到 枸杞.csv"_s);

    // A file that cannot be written is reported, and the table stays.
    QVERIFY(!keywordTableOf(page)->exportCsv(dir.filePath(u"no/such/folder.csv"_s)));
    QVERIFY(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"导出失败"_s));
    QVERIFY(!keywordTableOf(page)->exportXlsx(dir.filePath(u"no/such/folder.xlsx"_s)));
    QVERIFY(control<QLabel>(page, "c.statusLabel")->text().startsWith(u"导出失败"_s));
    // The model still counts all six rows: the filter and the failed exports change only what is
    // shown and said.
    QCOMPARE(keywordTableOf(page)->model()->rowCount(), 6);
}

void TestMiningPage::copiesSelectedRows()
{
    LoopbackServer server(answering(kReplies));
    MiningWindow form(server.host());
    QVERIFY(form.mine(u"枸杞\n红枣"_s, 1));
    MiningPage *page = form.page();
    control<QTableView>(page, "table")->selectRow(3);
    // Row 3 is selected first and row 0 is added to it, yet row 0 comes first in the copied text:
    // the rows are copied in table order. Select without Clear keeps the earlier row selected.
    control<QTableView>(page, "table")
        ->selectionModel()
        ->select(control<QTableView>(page, "table")->model()->index(0, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::clipboard()->clear();
    control<QPushButton>(page, "copyButton")->click();
    QCOMPARE(
        QApplication::clipboard()->text(), u"枸杞茶\t120\t0\t枸杞\n枸杞茶包\t2\t1\t枸杞茶\n"_s);

    // Ctrl+C on the table does the same.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so text left by the button cannot make this pass.
    control<QTableView>(page, "table")->setFocus();
    QTest::keySequence(control<QTableView>(page, "table"), QKeySequence::Copy);
    QCOMPARE(
        QApplication::clipboard()->text(), u"枸杞茶\t120\t0\t枸杞\n枸杞茶包\t2\t1\t枸杞茶\n"_s);
}

void TestMiningPage::doubleClickQueriesOnFirstPage()
{
    Replies replies = kReplies;
    // This is the answer to the lookup on the first page, not to a mining query: at depth 0 the
    // run asks for 枸杞 alone.
    replies[u"枸杞子"_s] = {{u"枸杞子 宁夏"_s, u"5"_s}, {u"黑枸杞子"_s, u"3"_s}};
    LoopbackServer server(answering(replies));
    MiningWindow form(server.host());
    form.PageControl1->setCurrentWidget(form.page());
    // The box starts out as 枸杞子, the very name the double click should put there. With another
    // text in it, the check below shows that the double click wrote it.
    form.Edit_Url->setText(u"别的"_s);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.mine(u"枸杞"_s, 0));
    MiningPage *page = form.page();
    QCOMPARE(keywordTableOf(page)->shownRows().value(1).keyword, u"枸杞子"_s);

    // visualRect() is in viewport coordinates, so the mouse events go to the viewport too.
    const QRect cell = control<QTableView>(page, "table")
                           ->visualRect(control<QTableView>(page, "table")->model()->index(1, 0));
    // A plain click comes first, as it does when a person double-clicks.
    QTest::mouseClick(
        control<QTableView>(page, "table")->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(
        control<QTableView>(page, "table")->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1);
    QCOMPARE(form.Edit_Url->text(), u"枸杞子"_s);
    // Read straight after the double click without waiting, so the lookup has to be finished when
    // the event returns.
    QCOMPARE(form.Memo1->toPlainText(), u"枸杞子 宁夏\n黑枸杞子"_s);
    QCOMPARE(itemNameOf(server.requests().last()), u"枸杞子"_s);
}

void TestMiningPage::firstPageQueriesDuringRun()
{
    // Mining queries are answered slowly; the first page's query at once.
    LoopbackServer server([](const ReceivedRequest &request) {
        const QString name = itemNameOf(request);
        if (name == u"枸杞子"_s)
            return ScriptedReply::suggestions({{u"枸杞子茶"_s, u"1"_s}});
        // The bytes of a ready reply are sent 200 ms late. Taking the first step assumes that such
        // a reply has at least one.
        ScriptedReply late = ScriptedReply::suggestions({{name + u"!"_s, u"1"_s}});
        return ScriptedReply().wait(200ms).write(late.steps().first().bytes);
    });
    MiningWindow form(server.host());
    MiningPage *page = form.page();
    // One at a time, four names at 200 ms each keep the run going for about 0.8 seconds, in which
    // the lookup has to fit.
    page->setPoliteness(1, 0ms, 1000);
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb\nc\nd"_s);
    QSignalSpy ended(page, &MiningPage::runEnded);
    page->start();
    QVERIFY(page->isRunning());

    // The memo is read right after click(), so the lookup finishes inside it. The run must still
    // be going afterwards and lose none of its rows.
    form.Button3->click();
    QCOMPARE(form.Memo1->toPlainText(), u"枸杞子茶"_s);
    QVERIFY(page->isRunning());
    QVERIFY(ended.wait(10'000));
    QCOMPARE(keywordsOf(keywordTableOf(page)->model()->rows()),
        (QStringList{u"a!"_s, u"b!"_s, u"c!"_s, u"d!"_s}));
}

void TestMiningPage::statusBarShowsThePageInFront()
{
    // The first page's lookup fails; mining is answered.
    LoopbackServer server([](const ReceivedRequest &request) {
        if (itemNameOf(request) == u"枸杞子"_s)
            return ScriptedReply::http(500);
        return ScriptedReply::suggestions({{itemNameOf(request) + u"1"_s, u"1"_s}});
    });
    MiningWindow form(server.host());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button3->click();
    const QString failed = u"查询失败：服务器返回 500"_s;
    // The message is kept in a variable because it has to come back unchanged when the first page
    // returns to the front.
    QCOMPARE(form.statusPanel(0)->text(), failed);

    // The mining page says its own state there, not the first page's.
    form.PageControl1->setCurrentWidget(form.page());
    QCOMPARE(form.statusPanel(0)->text(), QString());
    QVERIFY(form.mine(u"a\nb"_s, 0));
    // The panel is compared with the whole message and not with the label, whose text may be
    // broken into two lines or shortened.
    QCOMPARE(form.statusPanel(0)->text(), said(form.page()));
    QVERIFY2(form.statusPanel(0)->text().startsWith(u"完成"_s), qPrintable(said(form.page())));
    // Back on the first page, its own again; and the About page has none.
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    QCOMPARE(form.statusPanel(0)->text(), failed);
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    QCOMPARE(form.statusPanel(0)->text(), QString());

    // A link that could not be opened shows over the page's state until a run starts.
    form.PageControl1->setCurrentWidget(form.page());
    form.setLinkOpener([](const QString &) { return false; });
    form.Button4->click();
    QVERIFY(form.statusPanel(0)->text().startsWith(u"无法打开浏览器"_s));
    QSignalSpy ended(form.page(), &MiningPage::runEnded);
    // The names from the earlier run are still in the box, so start() has something to mine.
    // Starting replaces the message about the link with the run's own.
    form.page()->start();
    QVERIFY(form.page()->isRunning());
    QCOMPARE(form.statusPanel(0)->text(), said(form.page()));
    // The run is left to finish before the window and the server go.
    QVERIFY(ended.wait(10'000));
}

void TestMiningPage::settingsComeBack()
{
    LoopbackServer server(answering(kReplies));
    QTemporaryDir dir;
    QFile suffixes(dir.filePath(u"s.txt"_s));
    QVERIFY(suffixes.open(QIODevice::WriteOnly));
    suffixes.write("x\ny\n");
    suffixes.close();
    {
        // The braces destroy this window before the next is made, so what the last one shows can
        // come only from the settings.
        MiningWindow form(server.host());
        MiningPage *page = form.page();
        control<QCheckBox>(page, "c.lettersBox")->setChecked(true);
        control<QCheckBox>(page, "c.modifiersBox")->setChecked(true);
        control<QLineEdit>(page, "c.suffixEdit")->setText(u"春款"_s);
        QVERIFY(page->loadSuffixes(suffixes.fileName()));
        // Without the limit of 3 the letters, modifiers and suffixes would make a long run at
        // depth 2. Both the 8 and the 3 differ from the defaults, so the end of the test can tell
        // which of them was remembered.
        page->setPoliteness(8, 0ms, 3);
        QVERIFY(form.mine(u"枸杞\n红枣"_s, 2));
    }
    {
        // A window that never mined leaves them as they were.
        TForm1 form;
    }
    TForm1 form;
    MiningPage *page = form.TabSheet3;
    QCOMPARE(control<QPlainTextEdit>(page, "c.namesEdit")->toPlainText(), u"枸杞\n红枣"_s);
    QVERIFY(control<QCheckBox>(page, "c.lettersBox")->isChecked());
    QVERIFY(!control<QCheckBox>(page, "c.digitsBox")->isChecked());
    QVERIFY(control<QCheckBox>(page, "c.suffixBox")->isChecked());
    QCOMPARE(control<QSpinBox>(page, "c.depthBox")->value(), 2);
    const queyu::MiningOptions options = page->miningOptions();
    QCOMPARE(options.names, (QStringList{u"枸杞"_s, u"红枣"_s}));
    QVERIFY(control<QCheckBox>(page, "c.modifiersBox")->isChecked());
    QCOMPARE(control<QLineEdit>(page, "c.suffixEdit")->text(), u"春款"_s);
    const QStringList modifiers = queyu::shippedWordList(queyu::ShippedWordList::Modifiers).words();
    // The order is fixed: 26 letters, then the modifiers, then the loaded x and y, and the typed
    // 春款 last. The 3 stands for these last ones. The number of modifiers is taken from the shipped
    // list, so editing that list does not break the test.
    QCOMPARE(options.suffixes.size(), 26 + modifiers.size() + 3);
    QCOMPARE(options.suffixes.mid(26, modifiers.size()), modifiers);
    QCOMPARE(options.suffixes.mid(26 + modifiers.size()), (QStringList{u"x"_s, u"y"_s, u"春款"_s}));
    QCOMPARE(options.depth, 2);
    // The query limit is the seller's and comes back; the pace is not a setting: the default.
    QCOMPARE(options.maxQueries, 3);
    QCOMPARE(control<QSpinBox>(page, "c.maxQueriesBox")->value(), 3);
    // The 8 set in the first window is gone.
    QCOMPARE(options.concurrency, 4);
}

void TestMiningPage::importsNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("names"); // the names box afterwards, which held 原来的 and 红枣
    QTest::addColumn<QString>("status");
    // This is what the box holds before each import. Rows that expect it unchanged are files that
    // are refused as a whole.
    const QString kept = u"原来的\n红枣"_s;
    // Three lines with one empty: 枸杞子 is new, and 红枣 without its blank is already there, which
    // gives 1 imported and 1 known.
    QTest::newRow("UTF-8") << u"names.txt"_s << QString::fromUtf8("枸杞子\r\n\r\n 红枣\n").toUtf8()
                           << u"原来的\n红枣\n枸杞子"_s
                           << u"已导入 1 个名称（1 个已有，未重复添加）"_s;
    QTest::newRow("GBK") << u"names.txt"_s
                         << QByteArray("\xE8\xDB\xE8\xBD\xD7\xD3\r\n\xBA\xEC\xD4\xE6\r\n")
                         << u"原来的\n红枣\n枸杞子"_s
                         << u"已导入 1 个名称（1 个已有，未重复添加）"_s;
    // A repeat within the file is dropped silently; the count of names already present refers to
    // the box alone.
    QTest::newRow("repeated in the file") << u"names.txt"_s << QByteArray("a\nb\na\n")
                                          << u"原来的\n红枣\na\nb"_s << u"已导入 2 个名称"_s;
    // The first line would be readable, but one bad line refuses the file, and the message gives
    // the number of that line.
    QTest::newRow("neither") << u"names.txt"_s << QByteArray("ok\n\xFF\xFE\xFF") << kept
                             << u"names.txt 不是 UTF-8 或 GBK 文本（第 2 行）"_s;
    // Excel saves CSV in GBK on Chinese Windows; the first column only, quotes undone.
    QTest::newRow("csv, GBK")
        << u"names.CSV"_s
        << QByteArray("\xE8\xDB\xE8\xBD\xD7\xD3,12\r\n\"\xBA\xEC\xD4\xE6, \xB8\xC9\",3\r\n,4\r\n")
        << u"原来的\n红枣\n枸杞子\n红枣, 干"_s << u"已导入 2 个名称"_s;
    // The CSV comes from the exporter itself, so this row fails if the export and the import come
    // to disagree about the header or the first column.
    QTest::newRow("csv, exported table")
        << u"keywords.csv"_s
        << queyu::keywordTableCsv({{u"枸杞"_s, u"枸杞"_s, 0, 1, u"枸杞茶"_s, u"120"_s}})
        << u"原来的\n红枣\n枸杞茶"_s << u"已导入 1 个名称，第一行“关键词”是表头，未导入"_s;
    // A seller's own table with its header row, saved as CSV or as text.
    QTest::newRow("csv with a header")
        << u"names.csv"_s << QString::fromUtf8("宝贝名称,价格\n枸杞子,12\n").toUtf8()
        << u"原来的\n红枣\n枸杞子"_s << u"已导入 1 个名称，第一行“宝贝名称”是表头，未导入"_s;
    // The header is found on the first line that is not empty. In a text file the whole line
    // counts, so the message repeats it with its tab.
    QTest::newRow("text with a header")
        << u"names.txt"_s << QString::fromUtf8("\n 商品名称\t价格\n枸杞子\n").toUtf8()
        << u"原来的\n红枣\n枸杞子"_s << u"已导入 1 个名称，第一行“商品名称\t价格”是表头，未导入"_s;
    // A word that would pass for a header is kept when names come before it.
    QTest::newRow("a title later is a name") << u"names.txt"_s << QByteArray("a\nTitle\n")
                                             << u"原来的\n红枣\na\nTitle"_s << u"已导入 2 个名称"_s;
    // Files of two encodings joined: "枸杞" in GBK, then "红枣" in UTF-8.
    QTest::newRow("GBK and UTF-8 joined")
        << u"names.txt"_s
        << QByteArray("\xE8\xDB\xE8\xBD\r\n") + QString::fromUtf8("红枣\n").toUtf8() << kept
        << u"names.txt 混用了两种编码：全文按 GBK 读取，第 2 行却是 UTF-8 "
           u"文本（是否把不同编码的文件"
           u"拼接在了一起？）。请把它另存为同一种编码"_s;
    // 70 000 bytes without a line end are taken as a sign that the file is no list of names, and
    // even the a before them is not imported.
    QTest::newRow("a line without end")
        << u"names.txt"_s << QByteArray("a\n") + QByteArray(70'000, 'x') << kept
        << u"names.txt 的第 2 行太长，不是名称列表"_s;
    // When the closing quote is missing, the quote is an ordinary character and the line is split
    // at its comma, which leaves "b with its quote.
    QTest::newRow("csv, quote never ends") << u"names.csv"_s << QByteArray("a,1\n\"b,2\n")
                                           << u"原来的\n红枣\na\n\"b"_s << u"已导入 2 个名称"_s;

    // A workbook as the export writes it: its first column, without the header.
    QTemporaryDir dir;
    // The temporary folder goes when this function returns, so the row carries the bytes of the
    // workbook and not its path.
    const QString book = dir.filePath(u"book.xlsx"_s);
    QString error;
    QVERIFY(queyu::writeKeywordTableXlsx(book, kMined, &error));
    QFile file(book);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // None of the five keywords is in the box yet, as 红枣 was only a query there, so all are added
    // in the order of the rows.
    QTest::newRow("xlsx") << u"names.xlsx"_s << file.readAll()
                          << kept + u'\n' + keywordsOf(kMined).join(u'\n')
                          << u"已导入 5 个名称，第一行“关键词”是表头，未导入"_s;
    // The bytes begin like a zip file, so a look at the start is not enough to find out that this
    // is no workbook.
    QTest::newRow("xlsx that is none") << u"names.xlsx"_s << QByteArray("PK\x03\x04 no zip") << kept
                                       << u"names.xlsx 不是能读取的 Excel 工作簿（no worksheet）"_s;
}

void TestMiningPage::importsNames()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, names);
    QFETCH(QString, status);
    QTemporaryDir dir;
    // The file takes the name given in the row because its ending decides how it is read:
    // names.CSV is split into columns, names.txt is not.
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    MiningPage page;
    control<QPlainTextEdit>(&page, "c.namesEdit")->setPlainText(u"原来的\n红枣"_s);
    // importNames() returns true exactly for the rows whose status begins with 已导入, so the data
    // needs no column for the result.
    QCOMPARE(page.importNames(file.fileName()), status.startsWith(u"已导入"_s));
    QCOMPARE(control<QPlainTextEdit>(&page, "c.namesEdit")->toPlainText(), names);
    QCOMPARE(said(&page), status);
    // A second import that fails must leave the names of the first one alone and replace only the
    // message.
    QVERIFY(!page.importNames(dir.filePath(u"missing.txt"_s)));
    QCOMPARE(control<QPlainTextEdit>(&page, "c.namesEdit")->toPlainText(), names);
    QVERIFY(said(&page).startsWith(u"无法读取 missing.txt"_s));
}

void TestMiningPage::fileDialogsOpenWhereFilesAreKept()
{
    // Qt's own dialog, which a test can fill in, on Windows too.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The type column of the dialog is checked in Chinese below, so the translations have to be
    // installed before a dialog is made.
    QVERIFY(queyu::installChineseTranslations(*qApp));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"子文件夹"_s));
    QFile names(dir.filePath(u"names.txt"_s));
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.write("枸杞\n");
    names.close();

    TForm1 form;
    MiningPage *page = form.TabSheet3;
    form.PageControl1->setCurrentWidget(page);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto openDialog = [page](QPushButton *button) {
        // A closed dialog may still be waiting for its deferred deletion. Without this,
        // findChild() could return the earlier one in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        button->click();
        // click() returns while the dialog is open, so it can be looked up here as a child of the
        // page and then filled in.
        return page->findChild<QFileDialog *>();
    };

    // The first time in the documents folder, as the save dialog, not the working folder.
    QFileDialog *dialog = openDialog(control<QPushButton>(page, "c.importButton"));
    QVERIFY(dialog);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A machine without a documents folder, as a build server may be, gets the home folder.
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QCOMPARE(dialog->directory().absolutePath(), QDir(expected).absolutePath());
    dialog->selectFile(names.fileName());
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QCOMPARE(control<QPlainTextEdit>(page, "c.namesEdit")->toPlainText(), u"枸杞"_s);

    // Then in the folder used last, for suffixes too; its folders are 文件夹.
    dialog = openDialog(control<QPushButton>(page, "c.suffixButton"));
    QVERIFY(dialog);
    QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    // The dialog reads the folder in the background, so the entry and its type may take a moment
    // to appear.
    QTRY_COMPARE(queyu::test::fileDialogTypeOf(*dialog, u"子文件夹"_s), u"文件夹"_s);
    dialog->reject();
}

void TestMiningPage::rowsArriveInBatches()
{
    // 200 queries of 50 keywords each, all answered at once: 10 000 rows.
    MiningPage page;
    queyu::QueryOptions given;
    // Set to false first, so that the check at the end can pass only if the page itself turned it
    // on.
    given.requireJsonResult = false;
    queyu::QueryOptions options;
    options.host = u"127.0.0.1:9"_s;
    page.setQueryOptions(options);
    // The factory receives the options the page would use for its queries and keeps them for the
    // checks. The host is never contacted, because the fake source does the answering.
    page.setQuerySourceFactory([&given](const queyu::QueryOptions &options) {
        given = options;
        return instantSource(50);
    });
    page.setPoliteness(8, 0ms, 1000);
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names << u"名称%1"_s.arg(i);
    control<QPlainTextEdit>(&page, "c.namesEdit")->setPlainText(names.join(u'\n'));
    // Each signal stands for one batch of rows, however many are in it, so the number of signals
    // is the number of times the view had to update.
    QSignalSpy inserted(keywordTableOf(&page)->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy ended(&page, &MiningPage::runEnded);
    page.start();
    QVERIFY(ended.wait(20'000));
    QCOMPARE(keywordTableOf(&page)->model()->rowCount(), 10'000);
    // Mining takes only the service's JSON list for an answer.
    QCOMPARE(given.host, u"127.0.0.1:9"_s);
    QVERIFY(given.requireJsonResult);
    // The last row belongs to the last name although eight queries run at a time: the rows keep
    // the order of the names.
    QCOMPARE(keywordTableOf(&page)->model()->rows().last().keyword, u"名称199 49"_s);
    // Far fewer insertions than the 200 replies, however slow the build (a sanitized one too).
    QVERIFY2(inserted.size() <= 50, qPrintable(QString::number(inserted.size())));
}

void TestMiningPage::closingDuringRunEndsCleanly()
{
    // No query is ever answered, so the run cannot finish by itself before the window is closed.
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::silence(); });
    MiningWindow form(server.host());
    control<QPlainTextEdit>(form.page(), "c.namesEdit")->setPlainText(u"a\nb\nc"_s);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.page()->start();
    QVERIFY(server.waitForRequests(1, 5s) || form.page()->isRunning());

    // The window is closed from inside a running event loop, as a user would do it. The loop has
    // to end by itself with code 0, although a run is still going.
    const int exitCode = runEventLoopAfter([&form] {
        QVERIFY(form.page()->isRunning());
        form.close();
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(!form.isVisible());
    // The run ends through the event loop, so it may still be winding up when the window has gone.
    QTRY_VERIFY(!form.page()->isRunning());
}

void TestMiningPage::aboutTextBreaksAtBlanks()
{
    TForm1 form;
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString text = form.Label1->text();
    const QStringList lines = queyu::BlankWrappedText::lines(text, form.Label1->font(), 255);
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u'|')));
    // Every line ends where a blank was; 我为人人 and 人人为我 each stay on one line.
    QCOMPARE(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Each word on a line is struck off the list of the text's words. A word broken in two
        // would not be found there, a repeated word is struck off once for each time, and an empty
        // list at the end means that none was lost.
        for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(words.removeOne(word), qPrintable(line));
    }
    QVERIFY(words.isEmpty());
    QVERIFY(
        lines.contains(u"我为人人 人人为我"_s) || lines.last().endsWith(u"我为人人 人人为我"_s));
    QVERIFY(
        form.Label1->height() >= queyu::BlankWrappedText::height(text, form.Label1->font(), 255));
}

void TestMiningPage::itemNameOfAnyLength()
{
    TForm1 form;
    // QLineEdit cuts text at 32767 characters unless its maximum is raised, so 100 000 shows that
    // it was.
    const QString longName(100'000, u'枸');
    form.Edit_Url->setText(longName);
    QCOMPARE(form.Edit_Url->text().size(), 100'000);
}

void TestMiningPage::ctrlEnterStarts()
{
    const Replies replies{{u"ab"_s, {{u"ab1"_s, u"1"_s}}}, {u"cd"_s, {{u"cd1"_s, u"1"_s}}}};
    LoopbackServer server(answering(replies));
    MiningWindow form(server.host());
    MiningPage *page = form.page();
    form.PageControl1->setCurrentWidget(page);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    control<QPlainTextEdit>(page, "c.namesEdit")->setFocus();
    // Typed key by key and not set as text, because the keys themselves are what is tested here.
    QTest::keyClicks(control<QPlainTextEdit>(page, "c.namesEdit"), u"ab"_s);
    // Enter alone starts a new line; Ctrl+Enter (either key) starts mining.
    QTest::keyClick(control<QPlainTextEdit>(page, "c.namesEdit"), Qt::Key_Return);
    QVERIFY(!page->isRunning());
    QTest::keyClicks(control<QPlainTextEdit>(page, "c.namesEdit"), u"cd"_s);
    QCOMPARE(control<QPlainTextEdit>(page, "c.namesEdit")->toPlainText(), u"ab\ncd"_s);
    QSignalSpy ended(page, &MiningPage::runEnded);
    // The Enter key of the number pad comes as Key_Enter with the keypad modifier, so a comparison
    // with Ctrl alone would miss it.
    QTest::keyClick(control<QPlainTextEdit>(page, "c.namesEdit"), Qt::Key_Enter,
        Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(ended.wait(20'000));
    QCOMPARE(keywordTableOf(page)->model()->rowCount(), 2);
    // Ctrl+Enter must not also put a line break into the names.
    QCOMPARE(control<QPlainTextEdit>(page, "c.namesEdit")->toPlainText(), u"ab\ncd"_s);
    QTest::keyClick(
        control<QPlainTextEdit>(page, "c.namesEdit"), Qt::Key_Return, Qt::ControlModifier);
    // The other key starts a second run; wait() needs a new signal and is not satisfied by the
    // first run's.
    QVERIFY(ended.wait(20'000));
}

void TestMiningPage::statusLineFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    // False for a message that two lines cannot hold, which has to end in an ellipsis.
    QTest::addColumn<bool>("whole"); // all of it shows
    QTest::newRow("short") << u"已复制 3 行"_s << 1 << true;
    QTest::newRow("two lines")
        << u"完成：关键词 447 个，用时 2 分 15 秒，失败 3 次；已达 1000 次上限，其余未查询"_s << 2
        << true;
    QTest::newRow("too long")
        << u"完成：关键词 447 个，用时 2 分 15 秒；已达 1000 次上限，其余未查询；"
           "历史未能记录：无法写入 C:\\Users\\卖家\\AppData\\Local\\queyuxingpan\\"
           "history.sqlite3：磁盘已满，请清理后再试"_s
        << 2 << false;
}

void TestMiningPage::statusLineFits()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, whole);
    TForm1 form;
    QLabel *label = control<QLabel>(form.TabSheet3, "c.statusLabel");
    // Called with the label's own font and width, so the result is what the label has room for.
    // The text has at most two lines and comes back with its line breaks in it.
    const QString shown = queyu::fittedText(text, label->font(), label->width(), 2);
    const QStringList parts = shown.split(u'\n');
    QCOMPARE(parts.size(), lines);
    const QFontMetrics metrics(label->font());
    for (const QString &part : parts)
        QVERIFY2(metrics.horizontalAdvance(part) <= label->width(), qPrintable(part));
    // A text that fits in width could still be cut at the bottom, so the height of its lines is
    // checked too.
    QVERIFY2(metrics.lineSpacing() * lines <= label->height(),
        qPrintable(
            u"%1 lines of %2 > %3"_s.arg(lines).arg(metrics.lineSpacing()).arg(label->height())));
    // Lines break at blanks where they can, and the blank goes.
    if (whole)
        QCOMPARE(QString(shown).remove(u'\n').remove(u' '), QString(text).remove(u' '));
    // The ellipsis has to be there exactly when something was left out; a message shown whole must
    // not end in one.
    QCOMPARE(shown.endsWith(u'…'), !whole);
}

void TestMiningPage::everyControlExplainsItself()
{
    TForm1 form;
    MiningPage *page = form.TabSheet3;
    const QList<QWidget *> controls{control<QPlainTextEdit>(page, "c.namesEdit"),
        control<QPushButton>(page, "c.importButton"), control<QCheckBox>(page, "c.lettersBox"),
        control<QCheckBox>(page, "c.digitsBox"), control<QCheckBox>(page, "c.modifiersBox"),
        control<QLineEdit>(page, "c.suffixEdit"), control<QPushButton>(page, "c.suffixButton"),
        control<QSpinBox>(page, "c.depthBox"), control<QLabel>(page, "c.politenessLabel"),
        control<QPushButton>(page, "c.startButton"), control<QPushButton>(page, "c.stopButton"),
        control<QProgressBar>(page, "c.progressBar"), control<QLineEdit>(page, "filterEdit"),
        control<QCheckBox>(page, "bannedBox"), control<QPushButton>(page, "copyButton"),
        control<QPushButton>(page, "csvButton"), control<QPushButton>(page, "xlsxButton")};
    // One Chinese character is enough to pass, and an empty or untranslated tooltip fails. The
    // expression is static, so it is compiled once.
    static const QRegularExpression han(u"\\p{Han}"_s);
    for (QWidget *control : controls)
        QVERIFY2(control->toolTip().contains(han), qPrintable(control->objectName()));
    // The defaults explained: depth in rounds, the politeness, what 次数 is.
    QVERIFY(control<QSpinBox>(page, "c.depthBox")->toolTip().contains(u"几轮"_s));
    QVERIFY(control<QLabel>(page, "c.politenessLabel")->toolTip().contains(u"同时"_s));
    QVERIFY(control<QPushButton>(page, "c.startButton")->toolTip().contains(u"Ctrl+Enter"_s));
    QVERIFY(
        control<QCheckBox>(page, "c.modifiersBox")->toolTip().contains(u"common-modifiers.txt"_s));

    // Idle, the bar shows nothing; "enter names first" goes once names are typed.
    QCOMPARE(control<QProgressBar>(page, "c.progressBar")->text(), QString());
    // Without names start() begins no run and only leaves a request for them on the status line.
    page->start();
    QCOMPARE(said(page), u"请先输入宝贝名称，每行一个"_s);
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"枸杞"_s);
    QCOMPARE(control<QLabel>(page, "c.statusLabel")->text(), QString());
}

void TestMiningPage::typedSuffixesAndModifiers()
{
    const QString modifiers
        = QDir(m_settings.path()).filePath(u"queyuxingpan/common-modifiers.txt"_s);
    // Removed first, so that the file found below must have been made by this page.
    QFile::remove(modifiers);
    TForm1 form;
    MiningPage *page = form.TabSheet3;
    control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"枸杞"_s);
    // The separators are a comma with a blank, an ideographic space and a full-width comma. All of
    // them count, and none leaves an empty suffix behind.
    control<QLineEdit>(page, "c.suffixEdit")->setText(u"春款, 夏款　秋款，冬款"_s);
    const QStringList typed{u"春款"_s, u"夏款"_s, u"秋款"_s, u"冬款"_s};
    QCOMPARE(page->miningOptions().suffixes, typed);
    // The shipped modifiers, copied beside the settings for the user to edit.
    control<QCheckBox>(page, "c.modifiersBox")->setChecked(true);
    // Collecting the options is enough to have the user's copy of the list made; no run is needed.
    // Modifiers come before typed suffixes, so the last four are the typed ones.
    const QStringList suffixes = page->miningOptions().suffixes;
    QVERIFY(QFile::exists(modifiers));
    QCOMPARE(suffixes.first(), u"推荐"_s);
    QVERIFY(suffixes.contains(u"哪个好"_s));
    QCOMPARE(suffixes.mid(suffixes.size() - 4), typed);
    // An edit of the user's list counts at once, in GBK too.
    QFile file(modifiers);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The line beginning with # is a comment and gives no suffix. The list is read again at each
    // call, so the next miningOptions() has the new word without a new page.
    file.write("# mine\n\xD5\xFD\xC6\xB7\n"); // 正品
    file.close();
    QCOMPARE(page->miningOptions().suffixes, QStringList{u"正品"_s} + typed);
}

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// below; without it the program does not link. QTEST_MAIN makes the QApplication the widgets need
// and runs the slots.
QTEST_MAIN(TestMiningPage)
#include "TestMiningPage.moc"
