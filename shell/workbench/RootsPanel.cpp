/*
 * Shows a run's root words as a table with a chart and a title builder beside it. setTable() is
 * the one way in for data: it fills the model and from there brings the count, export buttons,
 * title panel, chart and title actions up to date; setRun() gives the title panel its run first.
 * The table is seen through a proxy that sorts and filters by type, so its rows are mapped back to
 * the model, while the chart's bars and the exports use the model's own order. What the panel does
 * not do itself, such as narrowing the keyword table or editing word lists, goes out as signals.
 */
#include "RootsPanel.h"

#include "ChartWidget.h"
#include "DataChooser.h"
#include "DataTable.h"
#include "ExportDialog.h"
#include "ImportedTables.h"
#include "KeywordTableExport.h"
#include "RootWordModel.h"
#include "RootWordWriter.h"
#include "RowTableView.h"
#include "TitleBuilderPanel.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace queyu {

RootsPanel::RootsPanel(QWidget *parent)
    : QWidget(parent)
    , m_model(new RootWordModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(RootWordModel::SortRole);

    const auto button = [this](const QString &text, const char *name, const QString &tip) {
        auto *made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setToolTip(tip);
        return made;
    };
    // The word lists are edited now and then: one button for both, so that the row fits a
    // small screen whatever the font.
    m_dictionaryAction = new QAction(QStringLiteral("编辑我的词典…"), this);
    m_dictionaryAction->setObjectName(QStringLiteral("dictionaryAction"));
    m_dictionaryAction->setToolTip(
        QStringLiteral("切词时要保持完整的词（品牌、型号等），每行一个；保存后词根表重新计算"));
    m_stopWordsAction = new QAction(QStringLiteral("编辑停用词…"), this);
    m_stopWordsAction->setObjectName(QStringLiteral("stopWordsAction"));
    m_stopWordsAction->setToolTip(
        QStringLiteral("不算作词根的词（的、了、和……），每行一个；保存后词根表重新计算"));
    auto *wordLists = new QMenu(this);
    wordLists->setToolTipsVisible(true);
    wordLists->addAction(m_dictionaryAction);
    wordLists->addAction(m_stopWordsAction);
    m_wordListsButton = new QPushButton(this);
    m_wordListsButton->setObjectName(QStringLiteral("wordListsButton"));
    m_wordListsButton->setText(QStringLiteral("编辑词表"));
    m_wordListsButton->setToolTip(QStringLiteral("编辑我的词典或停用词；保存后词根表重新计算"));
    m_wordListsButton->setMenu(wordLists);
    m_csvButton = button(QStringLiteral("导出 CSV"), "rootsCsvButton",
        QStringLiteral("把全部词根存为 CSV 文件，Excel 和 WPS 打开时中文不乱码"));
    m_xlsxButton = button(QStringLiteral("导出 Excel"), "rootsXlsxButton",
        QStringLiteral("把全部词根存为 Excel 工作簿（.xlsx）"));
    connect(m_dictionaryAction, &QAction::triggered, this, &RootsPanel::editDictionary);
    connect(m_stopWordsAction, &QAction::triggered, this, &RootsPanel::editStopWords);
    // Both buttons share one handler; xlsx is captured by value because each is gone when a click
    // comes. The export name is read through this at the click, so it is the current one by then.
    for (QPushButton *each : {m_csvButton, m_xlsxButton}) {
        const bool xlsx = each == m_xlsxButton;
        connect(each, &QPushButton::clicked, this, [this, xlsx] {
            chooseExport(
                this, QStringLiteral("导出词根"), m_exportName + QStringLiteral("-词根"), xlsx,
                [this, xlsx](const QString &path) { return exportTo(path, xlsx); }, m_openLink,
                [this](const QString &text) { emit said(text); });
        });
    }
    m_dataChooser = new DataChooser(this);
    m_dataChooser->setObjectName(QStringLiteral("dataChooser"));
    connect(m_dataChooser, &DataChooser::said, this, &RootsPanel::said);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("rootCountLabel"));
    m_nameChoice = new QComboBox(this);
    m_nameChoice->setObjectName(QStringLiteral("rootNameChoice"));
    m_nameChoice->setToolTip(QStringLiteral("名称：只算这个宝贝名称查到的关键词的词根（一次运行有几"
                                            "个宝贝时，词根一个宝贝一个宝贝地看）"));
    // Stays hidden until setNames() brings more than one name.
    m_nameChoice->setVisible(false);
    // As wide as a few characters, not as the longest name: a run's names may be long.
    m_nameChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_nameChoice->setMinimumContentsLength(12);
    // activated comes from the user's choice alone, so refilling the box in setNames() does not
    // send nameChosen().
    connect(m_nameChoice, &QComboBox::activated, this, [this] { emit nameChosen(chosenName()); });
    m_kindChoice = new QComboBox(this);
    m_kindChoice->setObjectName(QStringLiteral("rootKindChoice"));
    m_kindChoice->setToolTip(QStringLiteral("类型：只显示这一类的词根"));
    m_kindChoice->addItem(QStringLiteral("全部类型"), QString());
    for (const QString &kind : {QStringLiteral("品类"), QStringLiteral("品牌"),
             QStringLiteral("属性"), QStringLiteral("修饰"), QStringLiteral("营销"),
             QStringLiteral("店铺"), QStringLiteral("违禁"), QStringLiteral("其他")})
        m_kindChoice->addItem(kind, kind);
    // The filter reads the kinds as the model joins them, with commas.
    m_proxy->setFilterKeyColumn(RootWordModel::KindsColumn);
    connect(m_kindChoice, &QComboBox::currentIndexChanged, this, [this] {
        const QString kind = m_kindChoice->currentData().toString();
        // Matches a kind as a whole entry: with 品类 chosen, both “品类” and “营销,品类” pass, because the
        // entry must be bounded by a comma or by an end of the text. For 全部类型 the data is empty,
        // and the empty expression lets every row through.
        m_proxy->setFilterRegularExpression(kind.isEmpty()
                ? QRegularExpression()
                : QRegularExpression(
                    QStringLiteral("(^|,)%1(,|$)").arg(QRegularExpression::escape(kind))));
    });

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("rootTable"));
    m_table->setModel(m_proxy);
    setUpRowTable(m_table, QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Lets further clicks on a header clear the sorting and bring back the model's hottest first
    // order.
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    // Set before sorting is enabled, because setSortingEnabled() sorts at once by the section the
    // header shows; -1 keeps the model's order.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setToolTip(QStringLiteral("点一个词根：关键词表只显示含有它的词；双击把它加入标题；"
                                       "右键可加入标题或从标题中去掉"));
    // The index is the proxy's and must be mapped before it can pick a root. A double click sends
    // clicked first, so it narrows the keyword table and then adds the word to the title.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (source.isValid())
            emit rootChosen(m_model->table().roots.at(source.row()).word);
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (source.isValid())
            m_titlePanel->addWord(m_model->table().roots.at(source.row()).word);
    });
    m_addToTitle = new QAction(QStringLiteral("加入标题"), this);
    m_addToTitle->setObjectName(QStringLiteral("addToTitleAction"));
    m_removeFromTitle = new QAction(QStringLiteral("从标题中去掉"), this);
    m_removeFromTitle->setObjectName(QStringLiteral("removeFromTitleAction"));
    // The view builds its context menu from the actions added to it, so no menu is made here. They
    // work on the current row through currentRoot().
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_table->addAction(m_addToTitle);
    m_table->addAction(m_removeFromTitle);
    connect(
        m_addToTitle, &QAction::triggered, this, [this] { m_titlePanel->addWord(currentRoot()); });
    connect(m_removeFromTitle, &QAction::triggered, this,
        [this] { m_titlePanel->removeWord(currentRoot()); });
    // Must come after setModel(), which creates the selection model; setting another model later
    // would replace it and lose this connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &RootsPanel::updateTitleActions);

    auto *left = new QWidget(this);
    auto *grid = new QGridLayout(left);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_wordListsButton, 0, 0);
    grid->addWidget(m_csvButton, 0, 2);
    grid->addWidget(m_xlsxButton, 0, 3);
    // The choices on a row of their own, so that the rows fit the workbench on a small screen;
    // 数据 and 导入数据… on the next, for the same reason.
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_nameChoice);
    choices->addWidget(m_kindChoice);
    choices->addStretch(1);
    grid->addLayout(choices, 1, 0, 1, 4);
    grid->addWidget(m_dataChooser, 2, 0, 1, 4);
    grid->addWidget(m_table, 3, 0, 1, 4);
    // Under the table, for the same reason.
    grid->addWidget(m_countLabel, 4, 0, 1, 4);
    // Column 1 is left empty in the top row and takes the spare width, which keeps the word list
    // button on the left and the export buttons on the right.
    grid->setColumnStretch(1, 1);

    // The chart above the title builder, beside the table.
    auto *right = new QSplitter(Qt::Vertical, this);
    right->setObjectName(QStringLiteral("rootsSideSplitter"));
    m_chart = new ChartWidget(right);
    m_chart->setObjectName(QStringLiteral("rootsChart"));
    m_chart->setTitle(QStringLiteral("最热的 20 个词根"));
    m_chart->setAxisTitles(QString(), QStringLiteral("热度"));
    // showChart() adds the bars from the start of the model's roots in their order, so a bar's
    // index is the root's index and needs no mapping, however the table is sorted. The range is
    // checked against the current roots.
    connect(m_chart, &ChartWidget::barClicked, this, [this](qsizetype index) {
        if (index >= 0 && index < m_model->table().roots.size())
            emit rootChosen(m_model->table().roots.at(index).word);
    });
    connect(m_chart, &ChartWidget::barDoubleClicked, this, [this](qsizetype index) {
        if (index >= 0 && index < m_model->table().roots.size())
            m_titlePanel->addWord(m_model->table().roots.at(index).word);
    });
    m_titlePanel = new TitleBuilderPanel(right);
    m_titlePanel->setObjectName(QStringLiteral("titlePanel"));
    connect(m_titlePanel, &TitleBuilderPanel::said, this, &RootsPanel::said);
    // A title edited in the panel itself also changes which of the two actions applies to the
    // current root.
    connect(m_titlePanel, &TitleBuilderPanel::titleChanged, this, &RootsPanel::updateTitleActions);
    // Narrow enough for the workbench on a screen 1024 pixels wide.
    m_chart->setMinimumSize(160, 120);
    m_titlePanel->setMinimumWidth(220);
    right->addWidget(m_chart);
    right->addWidget(m_titlePanel);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("rootsSplitter"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    // Spare width is shared 3 to 2 between the table and the side with the chart and title
    // builder.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter);
    // Puts the empty panel into a consistent state, with the export buttons off. It has to be
    // last, as setTable() uses the label, buttons, title panel and chart made above.
    setTable({});
}

// table is moved away first, so everything below reads the roots back from the model. The count is
// that of all roots, not of the rows the type filter leaves.
void RootsPanel::setTable(RootWordTable table, RootNumbers numbers)
{
    m_model->setTable(std::move(table), std::move(numbers));
    const qsizetype roots = m_model->table().roots.size();
    m_countLabel->setText(roots ? QStringLiteral("词根 %1 个").arg(roots) : QString());
    m_csvButton->setEnabled(roots > 0);
    m_xlsxButton->setEnabled(roots > 0);
    m_titlePanel->setRootWords(m_model->table());
    showChart();
    // Needed here because a model reset clears the current row without sending currentChanged(),
    // which would leave the actions set for a root that is gone.
    updateTitleActions();
}

// Offers each name and then the whole run, whose data is an empty string. Two names give three
// entries and a visible box; a single name leaves it hidden, yet chosenName() returns that name,
// since the first entry is selected. With no names the first entry is the whole run. nameChosen()
// is not sent.
void RootsPanel::setNames(const QStringList &names)
{
    m_nameChoice->clear();
    for (const QString &name : names)
        m_nameChoice->addItem(QStringLiteral("名称：%1").arg(name), name);
    m_nameChoice->addItem(QStringLiteral("整次运行"), QString());
    m_nameChoice->setCurrentIndex(0);
    m_nameChoice->setVisible(names.size() > 1);
}

// Empty when the whole run is chosen.
QString RootsPanel::chosenName() const
{
    return m_nameChoice->currentData().toString();
}

// The title panel is given the table before it is moved into setTable(); the other way round it
// would get an emptied one.
void RootsPanel::setRun(qint64 runId, RootWordTable table)
{
    // The run's own title first, on the run's roots.
    m_titlePanel->setRun(runId, table);
    // No numbers are passed, so the columns of an earlier import go until setTable() is called
    // with new ones.
    setTable(std::move(table));
}

// Empty when the table has no current row: an invalid index maps to an invalid one.
QString RootsPanel::currentRoot() const
{
    const QModelIndex source = m_proxy->mapToSource(m_table->currentIndex());
    return source.isValid() ? m_model->table().roots.at(source.row()).word : QString();
}

// At most one of the two actions is enabled: adding needs a current root the title lacks, removing
// one it holds.
void RootsPanel::updateTitleActions()
{
    const QString root = currentRoot();
    const bool inTitle = m_titlePanel->holds(root);
    m_addToTitle->setEnabled(!root.isEmpty() && !inTitle);
    m_removeFromTitle->setEnabled(inTitle);
}

void RootsPanel::showChart()
{
    // The table is hottest first.
    QList<ChartBar> bars;
    // mid() stops at the end of the list, so fewer than 20 roots simply give fewer bars.
    for (const RootWord &root : m_model->table().roots.mid(0, 20))
        bars.append(ChartBar{root.word, root.heat,
            QStringLiteral("%1：热度 %2，关键词 %3 个，次数合计 %4")
                    .arg(root.word, heatText(root.heat))
                    .arg(root.keywords)
                    .arg(root.count)
                + (root.isBanned() ? QStringLiteral("（含违禁词“%1”）").arg(root.bannedWord)
                                   : QString())});
    if (bars.isEmpty())
        m_chart->clear();
    else
        m_chart->setBars(bars);
}

// Refers to the model's own table, so its content changes with the next setTable().
const RootWordTable &RootsPanel::rootWords() const
{
    return m_model->table();
}

// exportTo() returns its success text or an empty string, which is turned into a yes or no here.
bool RootsPanel::exportCsv(const QString &path)
{
    return !exportTo(path, false).isEmpty();
}

bool RootsPanel::exportXlsx(const QString &path)
{
    return !exportTo(path, true).isEmpty();
}

// Writes every root in the model's order, whatever the view is sorted or filtered by. The result
// is reported through said() in both cases; the text returned is for the caller and is empty on
// failure.
QString RootsPanel::exportTo(const QString &path, bool xlsx)
{
    const RootWordTable &table = m_model->table();
    // With the seller's numbers, their columns too.
    const DataTable withNumbers = m_model->numbers().columns.isEmpty()
        ? DataTable()
        : rootNumbersTable(table, m_model->numbers(), 0);
    // withNumbers has no columns when the model has no numbers, and then the plain root table is
    // written. Both formats start from this one sheet, so CSV and Excel get the same columns.
    const XlsxTable sheet
        = withNumbers.columns.isEmpty() ? rootWordXlsxTable(table, 0) : dataXlsxTable(withNumbers);
    QString error;
    if (xlsx) {
        writeXlsxFile(path, sheet, &error);
    } else {
        error = writeWholeFile(path, spreadsheetCsv(sheet));
    }
    // An empty error is the sign of success for both writers; the return value of writeXlsxFile()
    // is not used.
    if (!error.isEmpty()) {
        emit said(QStringLiteral("导出失败：%1").arg(error));
        return {};
    }
    const QString done = QStringLiteral("已导出 %1 个词根").arg(table.roots.size());
    emit said(QStringLiteral("%1到 %2").arg(done, QFileInfo(path).fileName()));
    return done;
}

} // namespace queyu
