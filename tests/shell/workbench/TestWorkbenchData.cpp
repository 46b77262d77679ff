/*
 * Drives a real WorkbenchWindow over a scratch history to check how imported sales figures reach
 * the screen. A test first records one run and opens the window on it, then writes a CSV file and
 * hands it to the DataChooser. An accepted file adds an entry to the chooser's box and sets off a
 * recount, after which the root table, the blue panel and the xlsx export are read back. A refused
 * file must leave the box as it was.
 */
#include "BluePanel.h"
#include "DataChooser.h"
#include "HistoryStore.h"
#include "RecordedRuns.h"
#include "RootWordModel.h"
#include "RootsPanel.h"
#include "ScratchSettings.h"
#include "WorkbenchWindow.h"
#include "XlsxCells.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

// The value shown in the root word table for word under the column headed title; "(none)" when
// the table has no such row or column.
QString cell(const QAbstractItemModel *model, const QString &word, const QString &title)
{
    // Columns are looked up by heading because their number changes with the chosen import: 6
    // without one, more with the summed figures.
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() != title)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == word)
                return model->index(row, column).data().toString();
        }
    }
    // Differs from an empty cell on purpose: 红色 is expected to have a row with no sum, 裙 to have
    // no row at all.
    return u"(none)"_s;
}

} // namespace

// The workbench with the seller's own numbers: 导入数据… and the 数据 choice beside the roots.
class TestWorkbenchData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importsAndSums();
    void refusedFileChangesNothing();

private:
    std::unique_ptr<WorkbenchWindow> openWorkbench();

    test::ScratchSettings m_settings;
    // Holds the histories, the CSV files and the export; QTemporaryDir deletes them with the test
    // object.
    QTemporaryDir m_dir;
    QString m_path;
};

void TestWorkbenchData::initTestCase()
{
    QVERIFY(m_settings.isValid());
}

// Gives null on failure, since QVERIFY returns without a value and cannot stand in a function that
// returns a pointer; callers check the result.
std::unique_ptr<WorkbenchWindow> TestWorkbenchData::openWorkbench()
{
    // One history per test function, so an import made by one test is not found by the other.
    m_path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u".sqlite3"_s);
    {
        // The inner block closes this store before the window opens the same path.
        const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
        if (!store
            || !test::recordRun(store->writer(), {u"连衣裙"_s},
                {{u"连衣裙"_s, {u"连衣裙 女:"_s, u"连衣裙 夏季:"_s, u"连衣裙 红色:"_s}}},
                QDateTime::currentDateTimeUtc()))
            return nullptr;
    }
    auto window = std::make_unique<WorkbenchWindow>(m_path);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    window->showRun(0);
    window->show();
    // The signal may already have come during showRun() or show(); wait() alone counts just those
    // that arrive after it is called.
    if (shown.isEmpty() && !shown.wait(10'000))
        return nullptr;
    return window;
}

void TestWorkbenchData::importsAndSums()
{
    const auto window = openWorkbench();
    QVERIFY(window);
    RootsPanel *roots = window->rootsPanel();
    DataChooser *chooser = roots->dataChooser();
    // The one entry is 无, at index 0.
    QCOMPARE(chooser->box()->count(), 1);
    QCOMPARE(roots->table()->model()->columnCount(), 6);

    const QString csv = m_dir.filePath(u"搜索分析.csv"_s);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Covers what the reading must cope with: a line above the headings, quoted thousands,
    // percentages, keywords spaced otherwise than in the run (连衣裙女 for 连衣裙 女) and cells that hold
    // no number.
    file.write(u"统计时间：2026-12-01 ~ 2026-12-30\n搜索词,搜索人气,点击率,在线商品数\n"
               "连衣裙女,\"1,000\",10%,500\n连衣裙夏季,\"3,000\",20%,\"1,000\"\n"
               "裙 显瘦,600,30%,200\n连衣裙 红色,abc,-,--\n"_s.toUtf8());
    file.close();
    QSignalSpy recounted(window.get(), &WorkbenchWindow::rootsRecounted);
    QVERIFY(chooser->importFile(csv));
    QVERIFY(recounted.wait(5000));
    QCOMPARE(chooser->box()->count(), 2);
    QCOMPARE(chooser->chosenImport(), 1);
    QVERIFY2(window->statusLabel()->text().startsWith(u"词根已加上导入 1 的数据"_s),
        qPrintable(window->statusLabel()->text()));
    const QAbstractItemModel *model = roots->table()->model();
    // 1000 + 3000; the abc of 连衣裙 红色 adds nothing.
    QCOMPARE(cell(model, u"连衣裙"_s, u"搜索人气合计"_s), u"4000"_s);
    // 4000 searches over 500 + 1000 goods.
    QCOMPARE(cell(model, u"连衣裙"_s, u"需求供给比"_s), u"2.6667"_s);
    // Weighted by 搜索人气: (10% × 1000 + 20% × 3000) / 4000 = 0.175, where a plain mean would give
    // 0.15.
    QCOMPARE(cell(model, u"连衣裙"_s, u"点击率均值"_s), u"0.175"_s);
    // 裙 of the export's own 裙 显瘦; 红色 has nothing to sum.
    QCOMPARE(cell(model, u"裙"_s, u"搜索人气合计"_s), u"600"_s);
    QCOMPARE(cell(model, u"红色"_s, u"搜索人气合计"_s), QString());

    // 蓝海词 above the median 搜索人气 (of 1 000, 3 000 and 600: 1 000), the best first.
    const DataTableModel *blue = window->bluePanel()->model();
    QCOMPARE(blue->rowCount(), 2);
    QCOMPARE(blue->index(0, 0).data().toString(), u"连衣裙 夏季"_s);
    // 3000 / 1000; 连衣裙 女 follows with 1000 / 500 = 2, and 裙 显瘦 falls out with 600 under the
    // median.
    QCOMPARE(blue->index(0, 3).data().toString(), u"3"_s);
    QCOMPARE(blue->index(1, 0).data().toString(), u"连衣裙 女"_s);
    QVERIFY2(window->bluePanel()->summaryLabel()->text().contains(u"不少于 1000（中位数）"_s),
        qPrintable(window->bluePanel()->summaryLabel()->text()));

    // The export carries the numbers.
    const QString xlsx = m_dir.filePath(u"词根.xlsx"_s);
    QVERIFY(roots->exportXlsx(xlsx));
    const QList<QStringList> cells = test::xlsxCells(xlsx);
    QVERIFY(!cells.isEmpty());
    QVERIFY2(cells.first().contains(u"需求供给比"_s), qPrintable(cells.first().join(u',')));

    // 无: by the heat alone again.
    chooser->box()->setCurrentIndex(0);
    // The same spy serves again: wait() asks for a further signal, not the one the import caused.
    QVERIFY(recounted.wait(5000));
    QCOMPARE(roots->table()->model()->columnCount(), 6);
    // This root came from the export's keywords, so it must go when the import is no longer
    // chosen.
    QCOMPARE(cell(roots->table()->model(), u"裙"_s, u"词根"_s), u"(none)"_s);
    QCOMPARE(window->bluePanel()->model()->rowCount(), 0);
}

void TestWorkbenchData::refusedFileChangesNothing()
{
    const auto window = openWorkbench();
    QVERIFY(window);
    DataChooser *chooser = window->rootsPanel()->dataChooser();
    const QString csv = m_dir.filePath(u"访客.csv"_s);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A well-formed table, but with dates where keywords are needed.
    file.write(u"日期,访客数\n2026-12-01,5\n"_s.toUtf8());
    file.close();
    QVERIFY(!chooser->importFile(csv));
    QVERIFY2(window->statusLabel()->text().contains(u"没有关键词列"_s),
        qPrintable(window->statusLabel()->text()));
    // Refreshed first, so that an import stored in spite of the refusal would show up in the
    // count.
    chooser->refresh();
    QCOMPARE(chooser->box()->count(), 1);
}

QTEST_MAIN(TestWorkbenchData)
#include "TestWorkbenchData.moc"
