#include "ChangesPanel.h"
#include "ChartWidget.h"
#include "HistoryStore.h"
#include "OffscreenScreen.h"
#include "RecordedRuns.h"
#include "RootsPanel.h"
#include "RunListModel.h"
#include "RunsPanel.h"
#include "ScratchSettings.h"
#include "TitleBuilderPanel.h"
#include "WindowSettings.h"
#include "WorkbenchWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

// The offscreen platform's one screen, as a seller's laptop has it.
constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// Whether the whole of widget is on screen, nothing of it clipped by its parents.
bool wholeOnScreen(const QWidget *widget)
{
    return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
}

} // namespace

// The workbench on a small screen, over two runs of 60 long names each (an imported list), with
// keywords that hold banned words.
class TestWorkbenchLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fitsTheScreen();
    void runListWhole();
    void usableAtItsSmallest();

private:
    std::unique_ptr<WorkbenchWindow> openOn(qint64 run);

    test::ScratchSettings m_settings;
    QTemporaryDir m_dir;
    QString m_path;
    qint64 m_older = 0, m_newer = 0;
};

void TestWorkbenchLayout::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(),
        QSize(kScreenWidth, kScreenHeight));
    m_path = QDir(m_dir.path()).filePath(u"sixty.sqlite3"_s);
    QStringList names;
    for (int i = 1; i <= 60; ++i)
        names.append(u"不锈钢保温杯男女学生大容量第%1款"_s.arg(i));
    QList<std::pair<QString, QStringList>> answers;
    for (int q = 0; q < 6; ++q) {
        QStringList keywords;
        for (int k = 0; k < 10; ++k)
            keywords.append(u"%1%2%3:%4"_s.arg(names.at(q),
                QStringList{u"最好"_s, u"第一"_s, u"顶级"_s, u"便携"_s, u"礼盒"_s}.at(k % 5),
                QString::number(k), QString::number(1000 - 50 * k)));
        answers.append({names.at(q), keywords});
    }
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    m_older = test::recordRun(store->writer(), names, answers.mid(0, 4),
        QDateTime::currentDateTimeUtc().addDays(-1), RunStatus::Finished);
    m_newer = test::recordRun(
        store->writer(), names, answers, QDateTime::currentDateTimeUtc(), RunStatus::Finished);
    QVERIFY(m_newer);
}

void TestWorkbenchLayout::init()
{
    m_settings.reset();
}

std::unique_ptr<WorkbenchWindow> TestWorkbenchLayout::openOn(qint64 run)
{
    auto window = std::make_unique<WorkbenchWindow>(m_path);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    QSignalSpy compared(window.get(), &WorkbenchWindow::changesShown);
    window->showRun(run);
    window->show();
    if (!shown.wait(10'000) || (compared.isEmpty() && !compared.wait(10'000)))
        return nullptr;
    return window;
}

void TestWorkbenchLayout::fitsTheScreen()
{
    {
        // Left wider and taller than the screen, as a window grown by long names was.
        const auto window = openOn(m_newer);
        QVERIFY(window);
        window->setMinimumSize(2968, 1400);
        window->resize(2968, 1400);
        window->move(300, 200);
        window->close();
    }
    const auto window = openOn(m_newer);
    QVERIFY(window);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(window->frameGeometry()),
        qPrintable(u"%1,%2 %3×%4"_s.arg(window->frameGeometry().x())
                       .arg(window->frameGeometry().y())
                       .arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height())));
    // However many names the runs have.
    const QSize least = window->minimumSizeHint();
    QVERIFY2(least.width() <= 900 && least.height() <= 600,
        qPrintable(u"%1×%2"_s.arg(least.width()).arg(least.height())));
    const QComboBox *older = window->changesPanel()->olderBox();
    QCOMPARE(older->count(), 1);
    QVERIFY(older->itemText(0).endsWith(u" 等 60 个"_s));
    QVERIFY(older->itemText(0).size() < 60);
    QCOMPARE(older->itemData(0, Qt::ToolTipRole).toString().count(u'\n'), 59);
}

void TestWorkbenchLayout::runListWhole()
{
    // At the size the workbench first opens at (fitted to the screen 1024 pixels wide): every
    // column of the run list in sight.
    const auto window = openOn(m_newer);
    QVERIFY(window);
    QVERIFY(window->width() > 1000);
    QTableView *runs = window->runsPanel()->table();
    QVERIFY2(runs->horizontalHeader()->length() <= runs->viewport()->width(),
        qPrintable(
            u"%1 in %2"_s.arg(runs->horizontalHeader()->length()).arg(runs->viewport()->width())));
    QVERIFY(runs->horizontalHeader()->sectionSize(RunListModel::NamesColumn) >= 100);
}

void TestWorkbenchLayout::usableAtItsSmallest()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    window->resize(900, 600);
    QTRY_COMPARE(window->size(), QSize(900, 600));

    // The run list: the names column in sight, a few names wide.
    QTableView *runs = window->runsPanel()->table();
    const QHeaderView *header = runs->horizontalHeader();
    const int left = header->sectionViewportPosition(RunListModel::NamesColumn);
    const int width = header->sectionSize(RunListModel::NamesColumn);
    QVERIFY2(left >= 0 && left + width <= runs->viewport()->width() && width >= 80,
        qPrintable(u"%1 + %2 in %3"_s.arg(left).arg(width).arg(runs->viewport()->width())));
    // Every button whole, and the summary of the run with its sixty names.
    for (QWidget *control : std::initializer_list<QWidget *>{window->runsPanel()->deleteButton(),
             window->runsPanel()->resumeButton(), window->statusLabel()})
        QVERIFY2(wholeOnScreen(control), qPrintable(control->objectName()));

    // The root words: a title of the whole budget, every line of it in sight.
    window->tabs()->setCurrentWidget(window->rootsPanel());
    TitleBuilderPanel *title = window->rootsPanel()->titlePanel();
    title->autoCompose();
    // Words of the seller's own to the whole budget: the builder leaves the banned ones out.
    for (const QString &word :
        {u"男女学生"_s, u"大容量便携"_s, u"礼盒装"_s, u"户外运动水杯"_s, u"316不锈钢内胆"_s})
        title->addWord(word);
    QVERIFY2(title->title().units > 50, qPrintable(title->title().text));
    QTextEdit *box = title->titleEdit();
    QTRY_VERIFY(wholeOnScreen(box));
    QVERIFY2(box->document()->size().height() <= box->viewport()->height(),
        qPrintable(
            u"%1 in %2"_s.arg(box->document()->size().height()).arg(box->viewport()->height())));
    QVERIFY(box->document()->size().height() > 1.5 * box->fontMetrics().lineSpacing());
    QTRY_VERIFY(wholeOnScreen(title->autoButton()));
    for (QWidget *control :
        std::initializer_list<QWidget *>{window->rootsPanel()->wordListsButton(),
            window->rootsPanel()->csvButton(), window->rootsPanel()->xlsxButton()})
        QVERIFY2(wholeOnScreen(control), qPrintable(control->objectName()));
    for (QLabel *label : {title->usedLabel(), title->coverageLabel()}) {
        // Once laid out again around the new texts.
        QTRY_VERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
            qPrintable(label->text()));
        QVERIFY(wholeOnScreen(label));
    }
    // The chart labels every bar it draws, the banned roots' too.
    const ChartWidget *chart = window->rootsPanel()->chart();
    const ChartLayout bars = chart->layout();
    QVERIFY(!bars.bars.isEmpty());
    QCOMPARE(bars.barLabels.size(), bars.bars.size());
    for (const QRectF &label : bars.barLabels)
        QVERIFY(label.height() >= chart->fontMetrics().height() - 0.5);

    // 与之比较: the whole date of the run chosen.
    window->tabs()->setCurrentWidget(window->changesPanel());
    QComboBox *older = window->changesPanel()->olderBox();
    QTRY_VERIFY(wholeOnScreen(older));
    for (QWidget *control : std::initializer_list<QWidget *>{window->changesPanel()->minChangeBox(),
             window->changesPanel()->viewBox(), window->changesPanel()->kindBox(),
             window->changesPanel()->exportButton()})
        QVERIFY2(wholeOnScreen(control), qPrintable(control->objectName()));
    QStyleOptionComboBox option;
    option.initFrom(older);
    option.editable = false;
    const QRect field = older->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, older);
    const QString date = older->currentText().section(u" · "_s, 0, 0);
    QCOMPARE(date.size(), 16);
    QVERIFY2(older->fontMetrics().horizontalAdvance(date) < field.width(),
        qPrintable(
            u"%1 in %2"_s.arg(older->fontMetrics().horizontalAdvance(date)).arg(field.width())));
}

QUEYU_TEST_MAIN_ON_SCREEN(TestWorkbenchLayout, kScreenWidth, kScreenHeight)

#include "TestWorkbenchLayout.moc"
