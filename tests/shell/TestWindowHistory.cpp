/*
 * Runs the main window against a loopback server whose answers the tests choose, and checks what
 * it records in the keyword history and which keywords it then calls new. Settings carry the
 * database path to the window, so init() or setHistory() writes them before a window is built.
 * Lookups and mining runs go in through the window's own controls. The results are read twice:
 * from the widgets, and from the database file through HistoryStore and RunSelector. Two tests
 * destroy a window in the middle of a run and let a second one continue it.
 */
#include "HistoryStore.h"
#include "LoopbackServer.h"
#include "MinedKeywordModel.h"
#include "MiningDigest.h"
#include "MiningPage.h"
#include "PageControls.h"
#include "RunSelector.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using queyu::test::LoopbackServer;
using queyu::test::ReceivedRequest;
using queyu::test::ScriptedReply;

namespace {

// The item name a request asked about: its q value, form-decoded.
QString itemNameOf(const ReceivedRequest &request)
{
    // Everything after the last "&q=" is taken, so q has to be the final parameter of the request;
    // one behind it would become part of the name.
    const qsizetype at = request.target.lastIndexOf("&q=");
    QByteArray value = request.target.mid(at + 3);
    // Plus signs go before the percent-decoding: "a%2Bb+c" gives "a+b c". The other way round, the
    // decoded plus would turn into a space too.
    value.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

// A service whose answers the test changes between queries: keywords[name], each with count 1.
class ChangingService
{
public:
    // The handler looks the name up at each request, so a change made by answer() shows in the
    // next query. A name never given to answer() gets a reply without terms.
    ChangingService()
        : m_server([this](const ReceivedRequest &request) {
            QList<std::pair<QString, QString>> terms;
            for (const QString &keyword : m_keywords.value(itemNameOf(request)))
                terms.append({keyword, u"1"_s});
            return ScriptedReply::suggestions(terms);
        })
    { }

    // Replaces the name's whole list; keywords left out are no longer suggested.
    void answer(const QString &name, const QStringList &keywords) { m_keywords[name] = keywords; }
    QString host() const { return m_server.host(); }

private:
    // Declared before m_server so that it is destroyed after it: the server's handler reads this
    // hash through the captured this.
    QHash<QString, QStringList> m_keywords;
    LoopbackServer m_server;
};

// A window asking host, opening no pages, mining without pauses.
class HistoryWindow : public TForm1
{
public:
    explicit HistoryWindow(const QString &host)
    {
        queyu::QueryOptions options;
        options.host = host;
        setQueryOptions(options);
        setLinkOpener([](const QString &) { return true; });
        TabSheet3->setPoliteness(2, 0ms, 1000);
    }

    // Returns the second status panel's text straight after the click, without waiting, so it
    // relies on the lookup being complete when mouseClick() returns.
    QString lookup(const QString &name)
    {
        Edit_Url->setText(name);
        QTest::mouseClick(Button3, Qt::LeftButton);
        return statusPanel(1)->text();
    }

    // Mines names one level deep and returns the keywords marked new, in the table's order.
    QStringList mineNew(const QString &names)
    {
        queyu::test::control<QPlainTextEdit>(TabSheet3, "c.namesEdit")->setPlainText(names);
        queyu::test::control<QSpinBox>(TabSheet3, "c.depthBox")->setValue(0);
        // The spy is connected before the click, but wait() reports only a signal that arrives
        // while it waits, so the run has to end after click() has returned.
        QSignalSpy ended(TabSheet3, &queyu::MiningPage::runEnded);
        queyu::test::control<QPushButton>(TabSheet3, "c.startButton")->click();
        // A marker instead of an empty list: callers expect QStringList() when nothing is new, and
        // a run that never ended would otherwise pass for that.
        if (!ended.wait(20'000))
            return {u"<run did not end>"_s};
        const queyu::MinedKeywordModel *model = queyu::test::keywordTableOf(TabSheet3)->model();
        QStringList fresh;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, queyu::MinedKeywordModel::NewColumn).data() == u"新"_s)
                fresh << model->index(row, 0).data().toString();
        }
        return fresh;
    }
};

} // namespace

// The window records its lookups and mining runs in the keyword history and marks what is new.
class TestWindowHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void lookupCountsNewKeywords();
    void lookupWithoutHistory_data();
    void lookupWithoutHistory();
    void miningMarksNewKeywords();
    void unfinishedRunIsContinued();
    void queryLimitGoesWithTheRun();

private:
    void setHistory(const QVariant &record, const QString &database);
    QString databasePath() const { return m_dir.filePath(u"history.sqlite3"_s); }

    QTemporaryDir m_dir;
};

void TestWindowHistory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Moves the user's INI settings into the temporary folder, which keeps the tests away from the
    // real ones. It affects only QSettings objects made afterwards, so it comes first.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

void TestWindowHistory::init()
{
    // The folder is shared by all tests, so the last database goes together with SQLite's
    // write-ahead log and shared-memory files, which belong to it and must not meet a new one.
    QFile::remove(databasePath());
    QFile::remove(databasePath() + u"-wal"_s);
    QFile::remove(databasePath() + u"-shm"_s);
    setHistory({}, databasePath());
}

// An invalid record leaves history/record unset, which is not the same as storing false. The whole
// group is removed first; otherwise the false of the "recording off" row would still hold in the
// tests after it.
void TestWindowHistory::setHistory(const QVariant &record, const QString &database)
{
    QSettings settings(
        QSettings::IniFormat, QSettings::UserScope, u"queyuxingpan"_s, u"queyuxingpan"_s);
    settings.remove(u"history"_s);
    if (record.isValid())
        settings.setValue(u"history/record"_s, record);
    settings.setValue(u"history/database"_s, database);
}

void TestWindowHistory::lookupCountsNewKeywords()
{
    ChangingService service;
    service.answer(u"枸杞"_s, {u"枸杞茶"_s, u"宁夏枸杞"_s});
    HistoryWindow form(service.host());

    // Never asked before: nothing to compare with.
    QCOMPARE(form.lookup(u"枸杞"_s), QString());
    // The same answer again: there is now an earlier one to compare with, so a count appears, and
    // it is 0 rather than blank.
    QCOMPARE(form.lookup(u"枸杞"_s), u"新 0"_s);
    service.answer(u"枸杞"_s, {u"枸杞原浆"_s, u"枸杞茶"_s, u"黑枸杞"_s, u"黑枸杞"_s});
    // 枸杞原浆 and 黑枸杞 are new and 枸杞茶 is not. 黑枸杞 comes twice but counts once, so 2, not 3; the
    // vanished 宁夏枸杞 plays no part.
    QCOMPARE(form.lookup(u"枸杞"_s), u"新 2"_s);
    QCOMPARE(form.Memo1->toPlainText(), u"枸杞原浆\n枸杞茶\n黑枸杞\n黑枸杞"_s);
    // Another name has its own history.
    service.answer(u"红枣"_s, {u"红枣片"_s});
    QCOMPARE(form.lookup(u"红枣"_s), QString());

    const auto store = queyu::HistoryStore::open(databasePath());
    QVERIFY(store);
    const QList<queyu::RunInfo> runs = queyu::RunSelector(store->reader()).runsOf({u"枸杞"_s});
    // Three lookups of 枸杞; the one of 红枣 is not among its runs.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs.first().kind, queyu::RunKind::Lookup);
    QCOMPARE(runs.first().status, queyu::RunStatus::Finished);
    // Only the third lookup had four keywords, so the newest run comes first, and the repeated 黑枸杞
    // is included in this count.
    QCOMPARE(runs.first().keywords, 4);
}

void TestWindowHistory::lookupWithoutHistory_data()
{
    QTest::addColumn<QVariant>("record");
    QTest::addColumn<bool>("folderAsDatabase");
    QTest::addColumn<QString>("panel");

    QTest::newRow("recording off") << QVariant(false) << false << QString();
    // A path that is a folder cannot be opened as a database. That is shown in the panel, while
    // recording switched off leaves it blank.
    QTest::newRow("database is a folder") << QVariant() << true << u"无历史"_s;
}

void TestWindowHistory::lookupWithoutHistory()
{
    QFETCH(QVariant, record);
    QFETCH(bool, folderAsDatabase);
    QFETCH(QString, panel);
    const QString folder = m_dir.filePath(u"folder"_s);
    QVERIFY(QDir().mkpath(folder));
    setHistory(record, folderAsDatabase ? folder : databasePath());

    ChangingService service;
    service.answer(u"枸杞"_s, {u"枸杞茶"_s});
    HistoryWindow form(service.host());
    QCOMPARE(form.lookup(u"枸杞"_s), panel);
    // The second lookup would read 新 0 if the first had been recorded.
    QCOMPARE(form.lookup(u"枸杞"_s), panel);
    // The keywords are listed all the same, and nothing was written.
    QCOMPARE(form.Memo1->toPlainText(), u"枸杞茶"_s);
    // The tooltip is there exactly when the panel has text.
    QCOMPARE(form.statusPanel(1)->toolTip().isEmpty(), panel.isEmpty());
    QVERIFY(!QFile::exists(databasePath()));
}

void TestWindowHistory::miningMarksNewKeywords()
{
    ChangingService service;
    service.answer(u"枸杞"_s, {u"枸杞茶"_s, u"宁夏枸杞"_s});
    service.answer(u"红枣"_s, {u"红枣片"_s});
    HistoryWindow form(service.host());

    // A first run has no earlier answers, so it marks nothing as new.
    QCOMPARE(form.mineNew(u"枸杞\n红枣"_s), QStringList());
    service.answer(u"枸杞"_s, {u"黑枸杞"_s, u"枸杞茶"_s});
    service.answer(u"红枣"_s, {u"红枣片"_s, u"和田红枣"_s});
    QCOMPARE(form.mineNew(u"枸杞\n红枣"_s), (QStringList{u"黑枸杞"_s, u"和田红枣"_s}));

    // The first page's lookups count as earlier answers too.
    service.answer(u"枸杞"_s, {u"枸杞茶"_s, u"枸杞酒"_s});
    // Mining runs count for lookups in turn: 枸杞茶 is known from them, 枸杞酒 is not, hence 1. This
    // lookup then records 枸杞酒, so the mining after it finds nothing new.
    QCOMPARE(form.lookup(u"枸杞"_s), u"新 1"_s);
    QCOMPARE(form.mineNew(u"枸杞"_s), QStringList());

    const auto store = queyu::HistoryStore::open(databasePath());
    QVERIFY(store);
    const auto latest = queyu::RunSelector(store->reader())
                            .latestOf({u"枸杞"_s, u"红枣"_s}, queyu::RunKind::Mining);
    QVERIFY(latest);
    QCOMPARE(latest->status, queyu::RunStatus::Finished);
    // One query for each name at depth 0 makes 2. The later run of 枸杞 alone does not hold both
    // names and is passed over.
    QCOMPARE(latest->answered, 2);
}

void TestWindowHistory::unfinishedRunIsContinued()
{
    // a and b are answered; c only once the first window is gone.
    auto cAnswers = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([cAnswers](const ReceivedRequest &request) {
        const QString name = itemNameOf(request);
        // Without a reply the query for c stays open, which keeps the run going until the window
        // is destroyed.
        if (name == u"c" && !cAnswers->load())
            return ScriptedReply::silence();
        return ScriptedReply::suggestions({{name + u"1"_s, u"1"_s}, {name + u"2"_s, u"2"_s}});
    });
    // Counts over the server's whole life, so the requests of both windows are included.
    const auto asked = [&server](const QString &name) {
        int count = 0;
        for (const ReceivedRequest &request : server.requests())
            count += itemNameOf(request) == name ? 1 : 0;
        return count;
    };
    {
        HistoryWindow form(server.host());
        queyu::MiningPage *page = form.TabSheet3;
        queyu::test::control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb\nc"_s);
        page->start();
        // Two rows each from a and b: both are answered and only c is pending.
        QTRY_COMPARE_WITH_TIMEOUT(
            queyu::test::keywordTableOf(page)->model()->rowCount(), 4, 10'000);
        QVERIFY(page->isRunning());
        // The window goes while c is asked, as when it is closed.
    }
    // Set only after the first window is destroyed, so c can be answered for the second window
    // alone.
    cAnswers->store(true);
    {
        const auto store = queyu::HistoryStore::open(databasePath());
        QVERIFY(store);
        // One of the run's names is enough to find it.
        const std::optional<queyu::RunInfo> run
            = queyu::RunSelector(store->reader()).latestOf({u"a"_s}, queyu::RunKind::Mining);
        QVERIFY(run);
        QCOMPARE(run->status, queyu::RunStatus::Interrupted);
    }

    HistoryWindow form(server.host());
    queyu::MiningPage *page = form.TabSheet3;
    QPushButton *resume = queyu::test::control<QPushButton>(page, "c.resumeButton");
    // Other names or options: nothing to continue.
    queyu::test::control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb"_s);
    page->checkResumable();
    QVERIFY(!page->canResume());
    queyu::test::control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb\nc"_s);
    queyu::test::control<QSpinBox>(page, "c.depthBox")->setValue(1);
    page->checkResumable();
    QVERIFY(!page->canResume());
    // No checkResumable() after this change: the page has to notice by itself that names and depth
    // match the run again.
    queyu::test::control<QSpinBox>(page, "c.depthBox")->setValue(0);
    // A moment after the names and options match, the page offers the run.
    QTRY_VERIFY(page->canResume());
    QVERIFY(resume->isVisibleTo(page));
    QVERIFY2(resume->toolTip().contains(u"已回答 2 次查询"_s), qPrintable(resume->toolTip()));

    QSignalSpy ended(page, &queyu::MiningPage::runEnded);
    resume->click();
    QVERIFY(ended.wait(20'000));
    QStringList keywords;
    // The resumed page shows the four rows of the first window as well as the two from c.
    for (const queyu::MinedKeyword &row : queyu::test::keywordTableOf(page)->model()->rows())
        keywords << row.keyword;
    // The table of a run never stopped; what was answered was not asked again.
    QCOMPARE(keywords, (QStringList{u"a1"_s, u"a2"_s, u"b1"_s, u"b2"_s, u"c1"_s, u"c2"_s}));
    QCOMPARE(asked(u"a"_s), 1);
    QCOMPARE(asked(u"b"_s), 1);
    // Once without a reply in the first window and once in the resumed run.
    QCOMPARE(asked(u"c"_s), 2);
    QVERIFY(!page->canResume());
    QVERIFY(!resume->isVisibleTo(page));
}

void TestWindowHistory::queryLimitGoesWithTheRun()
{
    // a and b are answered; c only once the first window is gone; d is beyond the limit.
    auto cAnswers = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([cAnswers](const ReceivedRequest &request) {
        const QString name = itemNameOf(request);
        if (name == u"c" && !cAnswers->load())
            return ScriptedReply::silence();
        return ScriptedReply::suggestions({{name + u"1"_s, u"1"_s}});
    });
    queyu::QueryOptions options;
    options.host = server.host();
    {
        // A plain TForm1, because HistoryWindow would replace the page's politeness values with
        // its own.
        TForm1 form;
        form.setQueryOptions(options);
        queyu::MiningPage *page = form.TabSheet3;
        queyu::test::control<QPlainTextEdit>(page, "c.namesEdit")->setPlainText(u"a\nb\nc\nd"_s);
        // Three queries for four names: a, b and c use them up.
        queyu::test::control<QSpinBox>(page, "c.maxQueriesBox")->setValue(3);
        page->start();
        QTRY_COMPARE_WITH_TIMEOUT(
            queyu::test::keywordTableOf(page)->model()->rowCount(), 2, 10'000);
        QVERIFY(page->isRunning());
    }
    cAnswers->store(true);
    {
        // The run's options in the history hold the limit, which the workbench's 继续 uses.
        const auto store = queyu::HistoryStore::open(databasePath());
        QVERIFY(store);
        const std::optional<queyu::RunInfo> run
            = queyu::RunSelector(store->reader()).latestOf({u"a"_s}, queyu::RunKind::Mining);
        QVERIFY(run);
        const auto recorded = queyu::miningOptionsFromJson(run->options);
        QVERIFY(recorded);
        QCOMPARE(recorded->mining.maxQueries, 3);
    }

    // The next window comes with the same limit, and 继续上次的挖掘 keeps it.
    TForm1 form;
    form.setQueryOptions(options);
    queyu::MiningPage *page = form.TabSheet3;
    // The test sets nothing in this window's boxes, so the limit was carried over from the first
    // window, and checkResumable() below finds the run without names being typed.
    QCOMPARE(queyu::test::control<QSpinBox>(page, "c.maxQueriesBox")->value(), 3);
    page->checkResumable();
    QVERIFY(page->canResume());
    QSignalSpy ended(page, &queyu::MiningPage::runEnded);
    page->resume();
    QVERIFY(ended.wait(20'000));
    QStringList asked;
    for (const ReceivedRequest &request : server.requests())
        asked << itemNameOf(request);
    // The limit covers the run as a whole: a and b used two of the three queries before the
    // interruption, leaving one for c. A count begun afresh would have room for d.
    QVERIFY2(!asked.contains(u"d"_s), qPrintable(asked.join(u',')));
    QCOMPARE(queyu::test::keywordTableOf(page)->model()->rowCount(), 3);
}

QTEST_MAIN(TestWindowHistory)
#include "TestWindowHistory.moc"
