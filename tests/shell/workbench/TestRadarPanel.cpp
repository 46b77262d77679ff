/*
 * Checks the radar tab against a real history file that is filled once, before the first test,
 * with five runs at known places. Tests that need data open a RadarPanel, or the whole window,
 * over that path, set a name and wait for the radarShown signal, because the answer can come after
 * the call that asked for it. What is compared is read through the table's own model, so a class
 * filter shows in it as it does to the user. The expected rows, trails and chart values all follow
 * from the order of the words in the recorded runs. The sparkline test needs no history: it calls
 * the geometry function directly.
 */
#include "ChangesPanel.h"
#include "ChartWidget.h"
#include "HistoryStore.h"
#include "RadarModel.h"
#include "RadarPanel.h"
#include "RecordedRuns.h"
#include "ScratchSettings.h"
#include "SparklineDelegate.h"
#include "WorkbenchWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace queyu;
using namespace Qt::StringLiterals;

// The workbench's 雷达 tab: the radar of the shown run's names, its lines, and its clicks.
class TestRadarPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheClasses();
    void narrowsToAClass();
    void clicksAskForChartAndKeywords();
    void saysWhyThereIsNone();
    void sparklinePoints();
    void windowOpensTheChart();

private:
    // Joins the rows of the four keyword classes as "class word", in table order. Rows of other
    // classes, such as 升温词根, are left out, so a test can state the keyword rows exactly without
    // knowing which root words the radar finds.
    QString rows(const RadarPanel &panel) const;
    // The panel over the history, shown, once its first radar is there.
    bool showOn(RadarPanel &panel, const QStringList &names);

    test::ScratchSettings m_settings;
    QTemporaryDir m_dir;
    QString m_path;
};

// Four runs of 枸杞 a day apart: 枸杞子 rises, 宁夏枸杞 falls, 黑枸杞 vanishes, 枸杞茶 is new in
// the last; one run of 红枣.
void TestRadarPanel::initTestCase()
{
    QVERIFY(m_settings.isValid());
    m_path = QDir(m_dir.path()).filePath(u"history.sqlite3"_s);
    // The store is local to the set-up and closes when it returns; the panels get the path and
    // open the history themselves.
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    const auto daysAgo = [](int days) { return QDateTime::currentDateTimeUtc().addDays(-days); };
    // A word's position in this list is its place in the run: 宁夏枸杞 1, 枸杞子 2, 黑枸杞 3. The trails
    // checked later are built from these positions, so reordering the list changes what the tests
    // expect.
    const QStringList before{u"宁夏枸杞:100"_s, u"枸杞子:50"_s, u"黑枸杞:20"_s};
    QVERIFY(test::recordRun(store->writer(), {u"枸杞"_s}, {{u"枸杞"_s, before}}, daysAgo(4)));
    QVERIFY(test::recordRun(store->writer(), {u"枸杞"_s}, {{u"枸杞"_s, before}}, daysAgo(3)));
    // The first two places swap from here on: 枸杞子 goes from 2 to 1 and 宁夏枸杞 from 1 to 2, while 黑枸杞
    // is no longer listed.
    QVERIFY(test::recordRun(store->writer(), {u"枸杞"_s},
        {{u"枸杞"_s, {u"枸杞子:80"_s, u"宁夏枸杞:100"_s}}}, daysAgo(2)));
    QVERIFY(test::recordRun(store->writer(), {u"枸杞"_s},
        {{u"枸杞"_s, {u"枸杞子:80"_s, u"宁夏枸杞:100"_s, u"枸杞茶:5"_s}}}, daysAgo(1)));
    QVERIFY(test::recordRun(
        store->writer(), {u"红枣"_s}, {{u"红枣"_s, {u"新疆红枣:9"_s}}}, daysAgo(1)));
}

QString TestRadarPanel::rows(const RadarPanel &panel) const
{
    QStringList listed;
    const QAbstractItemModel *model = panel.table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString kind = model->index(row, RadarModel::ClassColumn).data().toString();
        if (kind == u"新词" || kind == u"上升" || kind == u"下降" || kind == u"消失")
            listed.append(
                kind + u' ' + model->index(row, RadarModel::WordColumn).data().toString());
    }
    return listed.join(u", ");
}

bool TestRadarPanel::showOn(RadarPanel &panel, const QStringList &names)
{
    // The spy is made before the names are set, so a radar that arrives during these calls is
    // counted too. That is why the result first looks at what was already caught: wait() notices
    // just the signals that come after it starts.
    QSignalSpy shown(&panel, &RadarPanel::radarShown);
    panel.setNames(names);
    panel.show();
    return !shown.isEmpty() || shown.wait(10'000);
}

void TestRadarPanel::listsTheClasses()
{
    RadarPanel panel(m_path);
    QVERIFY(showOn(panel, {u"枸杞"_s}));
    QCOMPARE(rows(panel), u"新词 枸杞茶, 上升 枸杞子, 下降 宁夏枸杞, 消失 黑枸杞"_s);
    QVERIFY2(panel.summaryLabel()->text().startsWith(u"比较了 4 次运行"_s),
        qPrintable(panel.summaryLabel()->text()));
    // Each keyword's place run by run, a gap where it was not listed; a root word's heat.
    const RadarModel *model = panel.model();
    // Row 0 is 枸杞茶, the new word, which only the fourth run lists, in third place.
    const QList<double> tea = model->index(0, RadarModel::TrailColumn)
                                  .data(RadarModel::TrailRole)
                                  .value<QList<double>>();
    QCOMPARE(tea.size(), 4);
    // A run without the word holds its slot as NaN, so the value at index 3 still belongs to the
    // fourth run.
    QVERIFY(std::isnan(tea[0]) && std::isnan(tea[2]));
    QCOMPARE(tea[3], 3.0);
    // A place is better the smaller it is, so a keyword's trail is drawn inverted. A root word's
    // trail is heat, where more is better, and is not.
    QVERIFY(model->index(0, 0).data(RadarModel::TrailInvertedRole).toBool());
    QCOMPARE(
        model->index(2, RadarModel::TrailColumn).data(RadarModel::TrailRole).value<QList<double>>(),
        (QList<double>{1, 1, 2, 2}));
    // Without this flag the loop would pass on a table that has no root rows at all.
    bool anyRoot = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->isKeyword(row)) {
            anyRoot = true;
            QCOMPARE(
                model->index(row, 0).data(RadarModel::TrailRole).value<QList<double>>().size(), 4);
            QVERIFY(!model->index(row, 0).data(RadarModel::TrailInvertedRole).toBool());
        }
    }
    QVERIFY(anyRoot);
    // Fewer runs: of the last two, 枸杞茶 is still new, the others moved within the earlier one.
    QSignalSpy shown(&panel, &RadarPanel::radarShown);
    // Over the last two runs 枸杞子 stays at 1, 宁夏枸杞 stays at 2 and 黑枸杞 is in neither, so one keyword
    // row is left.
    panel.runsBox()->setValue(2);
    QVERIFY(shown.wait(10'000));
    QCOMPARE(rows(panel), u"新词 枸杞茶"_s);
}

void TestRadarPanel::narrowsToAClass()
{
    RadarPanel panel(m_path);
    QVERIFY(showOn(panel, {u"枸杞"_s}));
    // The filter works on the radar already there: the rows are read straight after the choice,
    // with no signal to wait for.
    panel.classBox()->setCurrentIndex(panel.classBox()->findText(u"消失"_s));
    QCOMPARE(rows(panel), u"消失 黑枸杞"_s);
    panel.classBox()->setCurrentIndex(panel.classBox()->findText(u"升温词根"_s));
    for (int row = 0; row < panel.table()->model()->rowCount(); ++row)
        QCOMPARE(panel.table()->model()->index(row, 0).data().toString(), u"升温词根"_s);
}

void TestRadarPanel::clicksAskForChartAndKeywords()
{
    RadarPanel panel(m_path);
    // The clicks below go to pixel positions in the viewport, so the rows need room to be laid out
    // there, the last one included.
    panel.resize(800, 400);
    QVERIFY(showOn(panel, {u"枸杞"_s}));
    QSignalSpy keyword(&panel, &RadarPanel::keywordChosen);
    QSignalSpy root(&panel, &RadarPanel::rootChosen);
    QTableView *table = panel.table();
    // Row 1 is 枸杞子, after the single new word in row 0. The signal also carries the scope of the
    // look-up, whose seed is the name the panel shows.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(1, RadarModel::WordColumn)).center());
    QCOMPARE(keyword.size(), 1);
    QCOMPARE(keyword.first().at(0).toString(), u"枸杞子"_s);
    QCOMPARE(keyword.first().at(1).value<SightingScope>().seed, u"枸杞"_s);
    // Root words come after the keyword classes, so the last row is one of them and its click must
    // raise the other signal.
    const int lastRow = table->model()->rowCount() - 1;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(lastRow, RadarModel::WordColumn)).center());
    QCOMPARE(root.size(), 1);
    QVERIFY(!root.first().at(0).toString().isEmpty());
}

void TestRadarPanel::saysWhyThereIsNone()
{
    RadarPanel panel(m_path);
    QVERIFY(showOn(panel, {u"红枣"_s}));
    QVERIFY2(panel.summaryLabel()->text().contains(u"只运行过一次"_s),
        qPrintable(panel.summaryLabel()->text()));
    QCOMPARE(panel.table()->model()->rowCount(), 0);
    QSignalSpy shown(&panel, &RadarPanel::radarShown);
    // A name with no run at all gets a different explanation from a name with one run. The signal
    // comes in both cases, though there is no radar to show.
    panel.setNames({u"甘草"_s});
    QVERIFY(shown.wait(10'000));
    QVERIFY2(panel.summaryLabel()->text().contains(u"还没有"_s),
        qPrintable(panel.summaryLabel()->text()));
}

void TestRadarPanel::sparklinePoints()
{
    const QRectF rect(0, 0, 20, 10);
    const double gap = qQNaN();
    // Places: the first place on top.
    QList<QPointF> points = SparklineDelegate::points({1, gap, 3}, rect, true);
    // The points are spread evenly over the width: three of them across 20 stand at x 0, 10 and
    // 20. The gap keeps its x and has NaN for y, so its neighbours do not move.
    QCOMPARE(points.size(), 3);
    QCOMPARE(points[0], QPointF(0, 0));
    QVERIFY(std::isnan(points[1].y()));
    QCOMPARE(points[1].x(), 10.0);
    QCOMPARE(points[2], QPointF(20, 10));
    // Heat: more is higher; one value, or all alike, in the middle.
    points = SparklineDelegate::points({0.5, 1.5}, rect, false);
    // y grows downwards, so the lowest heat, 0.5, lies at 10 and the highest, 1.5, at 0.
    QCOMPARE(points[0].y(), 10.0);
    QCOMPARE(points[1].y(), 0.0);
    // A single value has no spread in either direction and goes to the centre of the rectangle.
    // Equal values keep their x but share the middle height, 5.
    QCOMPARE(SparklineDelegate::points({2}, rect, false).at(0), QPointF(10, 5));
    QCOMPARE(SparklineDelegate::points({2, 2}, rect, true).at(1), QPointF(20, 5));
    QVERIFY(SparklineDelegate::points({}, rect, true).isEmpty());
}

void TestRadarPanel::windowOpensTheChart()
{
    WorkbenchWindow window(m_path);
    QSignalSpy runShown(&window, &WorkbenchWindow::runShown);
    window.showRun(0);
    window.show();
    QVERIFY(runShown.wait(10'000));
    RadarPanel *radar = window.radarPanel();
    QCOMPARE(window.tabs()->tabText(window.tabs()->indexOf(radar)), u"雷达"_s);
    // The newest run is 红枣's, which the tab reads once shown; then 枸杞's, whose answer alone
    // comes back.
    QSignalSpy radarShown(radar, &RadarPanel::radarShown);
    window.tabs()->setCurrentWidget(radar);
    radar->setNames({u"枸杞"_s});
    QVERIFY(radarShown.wait(10'000));
    QCOMPARE(rows(*radar), u"新词 枸杞茶, 上升 枸杞子, 下降 宁夏枸杞, 消失 黑枸杞"_s);
    QSignalSpy seen(&window, &WorkbenchWindow::sightingsShown);
    QTableView *table = radar->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(1, RadarModel::WordColumn)).center());
    QVERIFY(seen.wait(10'000));
    QCOMPARE(seen.first().at(0).toString(), u"枸杞子"_s);
    // One click crosses two tabs: the radar names the word, the window looks up its sightings and
    // then brings the changes tab to the front.
    QCOMPARE(window.tabs()->currentWidget(), window.changesPanel());
    // Its place in each run of 枸杞, first place on top.
    const ChartData &chart = window.changesPanel()->chart()->data();
    // 枸杞子 stood second in the two oldest runs and first in the two newest, and the chart runs from
    // old to new.
    QCOMPARE(chart.series.at(0).values, (QList<double>{2, 2, 1, 1}));
}

QTEST_MAIN(TestRadarPanel)
#include "TestRadarPanel.moc"
