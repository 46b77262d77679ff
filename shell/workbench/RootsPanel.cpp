#include "RootsPanel.h"

#include "ChartWidget.h"
#include "ExportDialog.h"
#include "KeywordTableExport.h"
#include "RootWordModel.h"
#include "RootWordWriter.h"
#include "RowTableView.h"
#include "TitleBuilderPanel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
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
    m_dictionaryButton = button(QStringLiteral("编辑我的词典…"), "dictionaryButton",
        QStringLiteral("切词时要保持完整的词（品牌、型号等），每行一个；保存后词根表重新计算"));
    m_stopWordsButton = button(QStringLiteral("编辑停用词…"), "stopWordsButton",
        QStringLiteral("不算作词根的词（的、了、和……），每行一个；保存后词根表重新计算"));
    m_csvButton = button(QStringLiteral("导出 CSV"), "rootsCsvButton",
        QStringLiteral("把全部词根存为 CSV 文件，Excel 和 WPS 打开时中文不乱码"));
    m_xlsxButton = button(QStringLiteral("导出 Excel"), "rootsXlsxButton",
        QStringLiteral("把全部词根存为 Excel 工作簿（.xlsx）"));
    connect(m_dictionaryButton, &QPushButton::clicked, this, &RootsPanel::editDictionary);
    connect(m_stopWordsButton, &QPushButton::clicked, this, &RootsPanel::editStopWords);
    for (QPushButton *each : {m_csvButton, m_xlsxButton}) {
        const bool xlsx = each == m_xlsxButton;
        connect(each, &QPushButton::clicked, this, [this, xlsx] {
            chooseExport(
                this, QStringLiteral("导出词根"), m_exportName + QStringLiteral("-词根"), xlsx,
                [this, xlsx](const QString &path) { return exportTo(path, xlsx); }, m_openLink,
                [this](const QString &text) { emit said(text); });
        });
    }
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("rootCountLabel"));
    m_nameChoice = new QComboBox(this);
    m_nameChoice->setObjectName(QStringLiteral("rootNameChoice"));
    m_nameChoice->setToolTip(QStringLiteral("名称：只算这个宝贝名称查到的关键词的词根（一次运行有几"
                                            "个宝贝时，词根一个宝贝一个宝贝地看）"));
    m_nameChoice->setVisible(false);
    connect(m_nameChoice, &QComboBox::activated, this, [this] { emit nameChosen(chosenName()); });
    m_kindChoice = new QComboBox(this);
    m_kindChoice->setObjectName(QStringLiteral("rootKindChoice"));
    m_kindChoice->setToolTip(QStringLiteral("类型：只显示这一类的词根"));
    m_kindChoice->addItem(QStringLiteral("全部类型"), QString());
    for (const QString &kind : {QStringLiteral("品类"), QStringLiteral("品牌"),
             QStringLiteral("属性"), QStringLiteral("修饰"), QStringLiteral("营销"),
             QStringLiteral("店铺"), QStringLiteral("违禁"), QStringLiteral("其他")})
        m_kindChoice->addItem(kind, kind);
    m_proxy->setFilterKeyColumn(RootWordModel::KindsColumn);
    connect(m_kindChoice, &QComboBox::currentIndexChanged, this, [this] {
        const QString kind = m_kindChoice->currentData().toString();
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
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setToolTip(QStringLiteral(
        "点一个词根：关键词表只显示含有它的词，并把它加入标题（再点一次从标题中去掉）"));
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (source.isValid())
            chooseRoot(m_model->table().roots.at(source.row()).word);
    });

    auto *left = new QWidget(this);
    auto *grid = new QGridLayout(left);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_dictionaryButton, 0, 0);
    grid->addWidget(m_stopWordsButton, 0, 1);
    grid->addWidget(m_nameChoice, 0, 2);
    grid->addWidget(m_kindChoice, 0, 3);
    grid->addWidget(m_countLabel, 0, 4);
    grid->addWidget(m_csvButton, 0, 5);
    grid->addWidget(m_xlsxButton, 0, 6);
    grid->addWidget(m_table, 1, 0, 1, 7);
    grid->setColumnStretch(4, 1);

    // The chart above the title builder, beside the table.
    auto *right = new QSplitter(Qt::Vertical, this);
    right->setObjectName(QStringLiteral("rootsSideSplitter"));
    m_chart = new ChartWidget(right);
    m_chart->setObjectName(QStringLiteral("rootsChart"));
    m_chart->setTitle(QStringLiteral("最热的 20 个词根"));
    m_chart->setAxisTitles(QString(), QStringLiteral("热度"));
    connect(m_chart, &ChartWidget::barClicked, this, [this](qsizetype index) {
        if (index >= 0 && index < m_model->table().roots.size())
            chooseRoot(m_model->table().roots.at(index).word);
    });
    m_titlePanel = new TitleBuilderPanel(right);
    m_titlePanel->setObjectName(QStringLiteral("titlePanel"));
    connect(m_titlePanel, &TitleBuilderPanel::said, this, &RootsPanel::said);
    // Narrow enough for the workbench on a screen 1024 pixels wide.
    m_chart->setMinimumSize(160, 120);
    m_titlePanel->setMinimumWidth(220);
    right->addWidget(m_chart);
    right->addWidget(m_titlePanel);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("rootsSplitter"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter);
    setTable({});
}

void RootsPanel::setTable(RootWordTable table)
{
    m_model->setTable(std::move(table));
    const qsizetype roots = m_model->table().roots.size();
    m_countLabel->setText(roots ? QStringLiteral("词根 %1 个").arg(roots) : QString());
    m_csvButton->setEnabled(roots > 0);
    m_xlsxButton->setEnabled(roots > 0);
    m_titlePanel->setRootWords(m_model->table());
    showChart();
}

void RootsPanel::setNames(const QStringList &names)
{
    m_nameChoice->clear();
    for (const QString &name : names)
        m_nameChoice->addItem(QStringLiteral("名称：%1").arg(name), name);
    m_nameChoice->addItem(QStringLiteral("整次运行"), QString());
    m_nameChoice->setCurrentIndex(0);
    m_nameChoice->setVisible(names.size() > 1);
}

QString RootsPanel::chosenName() const
{
    return m_nameChoice->currentData().toString();
}

void RootsPanel::chooseRoot(const QString &word)
{
    m_titlePanel->toggleRoot(word);
    emit rootChosen(word);
}

void RootsPanel::showChart()
{
    // The table is hottest first.
    QList<ChartBar> bars;
    for (const RootWord &root : m_model->table().roots.mid(0, 20))
        bars.append(ChartBar{root.word, root.heat,
            QStringLiteral("%1：热度 %2，关键词 %3 个，次数合计 %4")
                .arg(root.word, heatText(root.heat))
                .arg(root.keywords)
                .arg(root.count)});
    if (bars.isEmpty())
        m_chart->clear();
    else
        m_chart->setBars(bars);
}

const RootWordTable &RootsPanel::rootWords() const
{
    return m_model->table();
}

bool RootsPanel::exportCsv(const QString &path)
{
    return !exportTo(path, false).isEmpty();
}

bool RootsPanel::exportXlsx(const QString &path)
{
    return !exportTo(path, true).isEmpty();
}

QString RootsPanel::exportTo(const QString &path, bool xlsx)
{
    const RootWordTable &table = m_model->table();
    const XlsxTable sheet = rootWordXlsxTable(table, 0);
    QString error;
    if (xlsx) {
        writeXlsxFile(path, sheet, &error);
    } else {
        error = writeWholeFile(path, spreadsheetCsv(sheet));
    }
    if (!error.isEmpty()) {
        emit said(QStringLiteral("导出失败：%1").arg(error));
        return {};
    }
    const QString done = QStringLiteral("已导出 %1 个词根").arg(table.roots.size());
    emit said(QStringLiteral("%1到 %2").arg(done, QFileInfo(path).fileName()));
    return done;
}

} // namespace queyu
