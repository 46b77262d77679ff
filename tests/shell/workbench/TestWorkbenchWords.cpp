/*
 * Checks how the workbench cuts keywords into words and how the user's dictionary changes those
 * cuts. One run is recorded for the whole class, and each test opens a window on it and waits
 * until its words are counted. A word then enters the dictionary file either through the
 * CutMendDialog or by accepting a proposal in the NewWordsPanel. Both ways lead to a recount,
 * after which cuts, root words and proposals are compared again. The dictionary is shared by the
 * tests, so init() deletes it.
 */
#include "CutMendDialog.h"
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "MinedKeywordModel.h"
#include "NewWordsPanel.h"
#include "RecordedRuns.h"
#include "RootsPanel.h"
#include "RunContents.h"
#include "ScratchSettings.h"
#include "WorkbenchWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// A missing file reads as empty, so a check that a word is absent also holds before the dictionary
// is first written.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The words of a run in the workbench: each keyword's cut, mending it with the user's
// dictionary, and the new words its keywords suggest. The run: suggestions for cups where 鸾翎,
// a brand no dictionary has, recurs across the answers of several queries.
class TestWorkbenchWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void showsEachKeywordsCut();
    void mendedCutIsCountedAgain();
    void acceptedNewWordIsCountedAgain();

private:
    // A workbench on the run with its words counted.
    std::unique_ptr<WorkbenchWindow> open();
    // The row in the keyword model, or -1. It is no row of the table view, which has a model of
    // its own.
    int rowOf(WorkbenchWindow &window, const QString &keyword) const;

    test::ScratchSettings m_settings;
    QTemporaryDir m_dir;
    QString m_path;
    // Recorded once and shared, as the tests change the dictionary and not the history.
    qint64 m_run = 0;
};

void TestWorkbenchWords::initTestCase()
{
    QVERIFY(m_settings.isValid());
    m_path = QDir(m_dir.path()).filePath(u"history.sqlite3"_s);
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    // 鸾翎 stands in seven of the keywords: two each under 保温杯, 保温杯 水杯 and 保温杯 吸管杯, and one under
    // 保温杯 推荐. It sits at the front, in the middle and at the end, with different neighbours.
    m_run = test::recordRun(store->writer(), {u"保温杯"_s},
        {{u"保温杯"_s,
             {u"鸾翎保温杯:9"_s, u"保温杯鸾翎儿童:"_s, u"保温杯男士高端:"_s, u"保温杯女士便携:"_s,
                 u"保温杯316不锈钢:"_s, u"保温杯大容量户外:"_s}},
            {u"保温杯 推荐"_s,
                {u"鸾翎保温杯推荐:"_s, u"保温杯推荐品牌:"_s, u"保温杯推荐学生党:"_s,
                    u"保温杯推荐送礼高档:"_s}},
            {u"保温杯 水杯"_s,
                {u"鸾翎水杯:"_s, u"水杯女夏季鸾翎:"_s, u"水杯大容量:"_s, u"水杯玻璃耐热:"_s,
                    u"水杯男生运动:"_s}},
            {u"保温杯 吸管杯"_s,
                {u"鸾翎吸管杯:"_s, u"儿童吸管杯鸾翎同款:"_s, u"吸管杯成人:"_s, u"吸管杯防摔:"_s,
                    u"吸管杯宝宝学饮:"_s}}},
        QDateTime::currentDateTimeUtc().addSecs(-3600));
    QVERIFY(m_run);
}

void TestWorkbenchWords::init()
{
    m_settings.reset();
    // A 鸾翎 left by an earlier test would already be cut as a word and no longer be proposed as
    // new.
    QFile::remove(userDictionaryPath());
}

std::unique_ptr<WorkbenchWindow> TestWorkbenchWords::open()
{
    auto window = std::make_unique<WorkbenchWindow>(m_path);
    QSignalSpy counted(window.get(), &WorkbenchWindow::wordsCounted);
    window->showRun(m_run);
    window->show();
    // Counting may be done before the wait begins, so signals already caught are accepted too.
    if (counted.isEmpty() && !counted.wait(10'000))
        return nullptr;
    return window;
}

int TestWorkbenchWords::rowOf(WorkbenchWindow &window, const QString &keyword) const
{
    const MinedKeywordModel *model = window.keywordTable()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rows().at(row).keyword == keyword)
            return row;
    }
    return -1;
}

void TestWorkbenchWords::showsEachKeywordsCut()
{
    const auto window = open();
    QVERIFY(window);
    const MinedKeywordModel *model = window->keywordTable()->model();
    const int row = rowOf(*window, u"保温杯男士高端"_s);
    QVERIFY(row >= 0);
    QCOMPARE(model->index(row, MinedKeywordModel::WordsColumn).data().toString(),
        u"保温杯 | 男士 | 高端"_s);
    QVERIFY(model->index(row, MinedKeywordModel::WordsColumn)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(u"加入我的词典"_s));
    // Every row has its cut.
    QVERIFY(!columnTexts(model, MinedKeywordModel::WordsColumn).contains(QString()));
}

void TestWorkbenchWords::mendedCutIsCountedAgain()
{
    const auto window = open();
    QVERIFY(window);
    const MinedKeywordModel *model = window->keywordTable()->model();
    const int row = rowOf(*window, u"儿童吸管杯鸾翎同款"_s);
    QVERIFY(row >= 0);
    // A double click on the keyword's 分词 opens it for mending (and shows no sightings).
    QTableView *view = window->keywordTable()->table();
    // Stays invalid unless the loop finds the keyword.
    QModelIndex cell;
    // Searches the view's own model, since a click needs the row as displayed and rowOf() gives
    // the row in the keyword model.
    for (int shown = 0; shown < view->model()->rowCount(); ++shown) {
        const QModelIndex index = view->model()->index(shown, MinedKeywordModel::WordsColumn);
        if (index.siblingAtColumn(0).data().toString() == u"儿童吸管杯鸾翎同款"_s)
            cell = index;
    }
    QVERIFY(cell.isValid());
    // Remembered because the double click must open the dialog without switching to another tab.
    const QWidget *tab = window->tabs()->currentWidget();
    // Outside the visible part, the cell's centre would lie beyond the viewport and the clicks
    // would miss it.
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    // A plain click goes first because the view reports a double click only on the cell it last
    // saw pressed.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    auto *dialog = window->findChild<CutMendDialog *>();
    QCOMPARE(window->tabs()->currentWidget(), tab);
    // The seller reads 鸾翎同 as no word: selects 鸾翎 in the keyword and adds it.
    QVERIFY(dialog);
    // With nothing selected in the keyword there is no word to add.
    QVERIFY(!dialog->addButton()->isEnabled());
    // Counted from 0, 儿童吸管杯 takes positions 0 to 4, so two characters from 5 are 鸾翎.
    dialog->keywordEdit()->setSelection(5, 2);
    QVERIFY(dialog->addButton()->isEnabled());
    // Both spies exist before the click so that neither signal can slip by.
    QSignalSpy recounted(window.get(), &WorkbenchWindow::rootsRecounted);
    QSignalSpy counted(window.get(), &WorkbenchWindow::wordsCounted);
    dialog->addButton()->click();
    QVERIFY(recounted.wait(5000));
    // The two signals may come in either order; this one may have arrived during the wait for the
    // other.
    QVERIFY(counted.count() > 0 || counted.wait(5000));
    // The newlines on both sides show that the word has a line to itself and is the last one.
    QVERIFY(contents(userDictionaryPath()).endsWith("\n鸾翎\n"));
    // Uses the row found before the mending, so the recount must also leave the keywords in their
    // places.
    QCOMPARE(model->cut(row), (QStringList{u"儿童"_s, u"吸管杯"_s, u"鸾翎"_s, u"同款"_s}));
    QVERIFY(window->rootsPanel()->rootWords().find(u"鸾翎"_s));
    QVERIFY(window->statusLabel()->text().contains(u"鸾翎"_s));

    // Once more: the dictionary has it, the file stays as it is.
    const QByteArray before = contents(userDictionaryPath());
    // A word already there counts as success, not as an error; just the message differs.
    QVERIFY(window->addToDictionary({u"鸾翎"_s}));
    QCOMPARE(contents(userDictionaryPath()), before);
    QVERIFY(window->statusLabel()->text().contains(u"已经有"_s));
}

void TestWorkbenchWords::acceptedNewWordIsCountedAgain()
{
    const auto window = open();
    QVERIFY(window);
    NewWordsPanel *panel = window->newWordsPanel();
    QCOMPARE(window->tabs()->tabText(window->tabs()->indexOf(panel)), u"发现的新词"_s);
    QVERIFY(!panel->words().isEmpty());
    QCOMPARE(panel->words().first().word, u"鸾翎"_s);
    QCOMPARE(panel->table()->item(0, 0)->text(), u"鸾翎"_s);
    // The seven keywords of the run that contain 鸾翎.
    QCOMPARE(panel->table()->item(0, 1)->text(), u"7"_s);
    // Proposed, nothing changed yet.
    QVERIFY(!contents(userDictionaryPath()).contains("鸾翎"));

    QSignalSpy counted(window.get(), &WorkbenchWindow::wordsCounted);
    // Button 0 belongs to the first row, checked above to be 鸾翎.
    panel->acceptButton(0)->click();
    QVERIFY(counted.wait(5000));
    QVERIFY(contents(userDictionaryPath()).contains("鸾翎\n"));
    // Once in the dictionary, the word must not be proposed again.
    for (const NewWord &word : panel->words())
        QVERIFY(word.word != u"鸾翎"_s);
    QVERIFY(window->rootsPanel()->rootWords().find(u"鸾翎"_s));
    // Looked up after the recount; here 鸾翎 closes the keyword, behind 夏季.
    const int row = rowOf(*window, u"水杯女夏季鸾翎"_s);
    QVERIFY(window->keywordTable()->model()->cut(row).contains(u"鸾翎"_s));
}

QTEST_MAIN(TestWorkbenchWords)
#include "TestWorkbenchWords.moc"
