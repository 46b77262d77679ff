/*
 * Shows mined keywords in a table that can be filtered and sorted, and copies or exports them.
 * Rows pass from m_model through m_proxy, which filters and sorts them, to m_table, so a row of
 * the view must go through mapToSource() before it can index m_model->rows(). Both the filter box
 * and the banned-words box end in updateFilter(), which hands the proxy a new filter. Exports take
 * the rows the proxy shows, copying takes the selected ones, and the outcome is told through
 * said().
 */
#include "KeywordTable.h"

#include "EditableWordList.h"
#include "ExportDialog.h"
#include "KeywordFilterModel.h"
#include "KeywordTableExport.h"
#include "KeywordTableXlsx.h"
#include "MinedKeywordModel.h"
#include "RowTableView.h"
#include "WindowSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>
#include <algorithm>

namespace queyu {

KeywordTable::KeywordTable(QWidget *parent)
    : QWidget(parent)
    , m_model(new MinedKeywordModel(this))
    , m_proxy(new KeywordFilterModel(this))
{
    // Set before createControls(), which sizes header sections: the proxy has no columns until it
    // has a source.
    m_proxy->setSourceModel(m_model);
    createControls();
    // Both models are watched, because a new row that the filter hides changes the total without
    // any rowsInserted from the proxy.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &KeywordTable::updateControls);
    connect(m_model, &QAbstractItemModel::modelReset, this, &KeywordTable::updateControls);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &KeywordTable::updateControls);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &KeywordTable::updateControls);
    // KeywordFilterModel::setFilter() remaps all rows in one layout change, so a new filter is
    // announced here and not as rows inserted or removed.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &KeywordTable::updateControls);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &KeywordTable::updateControls);
    updateControls();
}

void KeywordTable::createControls()
{
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
    };

    m_filterLabel = new QLabel(QStringLiteral("筛选"), this);
    named(m_filterLabel, "filterLabel");

    m_filterEdit = new QLineEdit(this);
    named(m_filterEdit, "filterEdit");
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->setPlaceholderText(QStringLiteral("词 词 -不要的词"));
    m_filterEdit->setToolTip(
        QStringLiteral("只显示含有这些词的关键词：几个词用空格或逗号隔开，每个都要有；\n"
                       "词前加减号（-词）则不显示含有它的关键词。全角半角、大小写不分。"));
    connect(m_filterEdit, &QLineEdit::textChanged, this, &KeywordTable::updateFilter);

    m_bannedBox = new QCheckBox(QStringLiteral("隐藏违禁词"), this);
    named(m_bannedBox, "bannedBox");
    m_bannedBox->setToolTip(
        QStringLiteral("不显示含有广告法禁用词（最、第一、国家级、顶级、极品、绝对……）的关键词。\n"
                       "词表：%1\n一行一个词，可用记事本增删")
            .arg(editableWordListPath(QStringLiteral("banned-words.txt"))));
    // Runs on unticking too, which is what empties the list again.
    connect(m_bannedBox, &QCheckBox::toggled, this, &KeywordTable::loadBannedWords);

    m_shownLabel = new QLabel(this);
    named(m_shownLabel, "shownLabel");
    m_shownLabel->setTextFormat(Qt::PlainText);
    m_shownLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_shownLabel->setToolTip(QStringLiteral("表中显示的行数 / 找到的关键词数"));

    m_copyButton = new QPushButton(QStringLiteral("复制"), this);
    named(m_copyButton, "copyButton");
    m_copyButton->setToolTip(
        QStringLiteral("把选中的行复制为制表符分隔的文本，可直接粘贴到 Excel 或 WPS（Ctrl+C）"));
    connect(m_copyButton, &QPushButton::clicked, this, &KeywordTable::copySelection);

    m_csvButton = new QPushButton(QStringLiteral("导出 CSV"), this);
    named(m_csvButton, "csvButton");
    m_csvButton->setToolTip(QStringLiteral(
        "把表中显示的行（筛选、排序后的）存为 CSV 文件，Excel 和 WPS 打开时中文不乱码"));
    connect(m_csvButton, &QPushButton::clicked, this, [this] { chooseExport(false); });

    m_xlsxButton = new QPushButton(QStringLiteral("导出 Excel"), this);
    named(m_xlsxButton, "xlsxButton");
    m_xlsxButton->setToolTip(
        QStringLiteral("把表中显示的行（筛选、排序后的）存为 Excel 工作簿（.xlsx）"));
    connect(m_xlsxButton, &QPushButton::clicked, this, [this] { chooseExport(true); });

    m_table = new QTableView(this);
    named(m_table, "table");
    m_table->setModel(m_proxy);
    setUpRowTable(m_table, QAbstractItemView::ExtendedSelection);
    QHeaderView *header = m_table->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(int(KeywordTableColumn::Keyword), 230);
    header->resizeSection(int(KeywordTableColumn::Count), 70);
    header->resizeSection(int(KeywordTableColumn::Level), 40);
    header->resizeSection(MinedKeywordModel::NewColumn, 30);
    header->setStretchLastSection(true);
    // The miner's order until a column is chosen; a third click on a column goes back to it.
    header->setSortIndicatorClearable(true);
    // Section -1 means no sorted column. This has to come before setSortingEnabled(true), which
    // sorts at once by whatever the indicator then says.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (!source.isValid())
            return;
        const QString &keyword = m_model->rows().at(source.row()).keyword;
        // Columns are compared by their logical number, so the moves made by showAnalysisColumns()
        // or by the user do not matter.
        if (source.column() == MinedKeywordModel::WordsColumn)
            emit cutChosen(keyword);
        else
            emit keywordChosen(keyword);
    });
    // Ctrl+C copies the selected rows, not only the current cell as the view would.
    m_table->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_filterLabel, 0, 0);
    grid->addWidget(m_filterEdit, 0, 1);
    grid->addWidget(m_bannedBox, 0, 2);
    grid->addWidget(m_shownLabel, 0, 3);
    grid->addWidget(m_copyButton, 0, 4);
    grid->addWidget(m_csvButton, 0, 5);
    grid->addWidget(m_xlsxButton, 0, 6);
    grid->addWidget(m_table, 1, 0, 1, 7);
    // The filter box and the count share the spare width 3 to 2; the other columns keep to their
    // widgets' size.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setRowStretch(1, 1);
}

bool KeywordTable::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride before the key press. Accepting it claims Ctrl+C for the table
    // ahead of a window shortcut; the copy itself waits for the KeyPress, so it happens once. The
    // type is tested before the cast, as only these events are known to be QKeyEvents.
    if (watched == m_table
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copySelection();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KeywordTable::showAnalysisColumns()
{
    // Must come first: the header can only move and size sections that the model already has.
    m_model->setAnalysisColumns(true);
    QHeaderView *header = m_table->horizontalHeader();
    const int order[] = {int(KeywordTableColumn::Keyword), MinedKeywordModel::WordsColumn,
        int(KeywordTableColumn::Count), MinedKeywordModel::HeatColumn,
        MinedKeywordModel::AppearancesColumn, MinedKeywordModel::BestPositionColumn,
        int(KeywordTableColumn::Level), int(KeywordTableColumn::Query),
        MinedKeywordModel::NewColumn};
    // Fills the places from left to right. The section wanted next is at its place or further
    // right, so moving it leaves the finished ones alone. The visual index is asked anew each
    // time, since earlier moves shift the rest: with A B C and the order C A B, moving C to 0
    // already puts A at 1 and B at 2.
    for (int visual = 0; visual < int(std::size(order)); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    header->resizeSection(MinedKeywordModel::HeatColumn, 60);
    header->resizeSection(MinedKeywordModel::AppearancesColumn, 40);
    header->resizeSection(MinedKeywordModel::BestPositionColumn, 60);
    header->resizeSection(MinedKeywordModel::WordsColumn, 230);
}

void KeywordTable::setExportName(const QString &name)
{
    m_exportName = name;
}

void KeywordTable::setLinkOpener(LinkOpener opener)
{
    m_openLink = std::move(opener);
}

void KeywordTable::loadBannedWords()
{
    // Read each time the box is ticked, so that an edit of the list counts from then on.
    m_banned = WordList();
    if (m_bannedBox->isChecked()) {
        const EditableWordList list
            = editableWordList(ShippedWordList::Banned, QStringLiteral("banned-words.txt"));
        m_banned = list.words;
        // The words are in use even then: editableWordList() returns the shipped ones along with
        // the problem, so the box still filters.
        if (!list.problem.isEmpty())
            emit said(list.problem);
    }
    updateFilter();
}

void KeywordTable::updateFilter()
{
    // m_banned is kept between calls, so typing in the filter box does not read the word list's
    // file at each key.
    m_proxy->setFilter(KeywordFilter(m_filterEdit->text(), m_banned));
    updateControls();
}

void KeywordTable::updateControls()
{
    const int all = m_model->rowCount();
    const int shown = m_proxy->rowCount();
    // With 53 keywords of which 12 pass the filter, this shows "显示 12 / 53"; with none found it
    // shows nothing.
    m_shownLabel->setText(
        all == 0 ? QString() : QStringLiteral("显示 %1 / %2").arg(shown).arg(all));
    m_copyButton->setEnabled(shown > 0);
    m_csvButton->setEnabled(shown > 0);
    m_xlsxButton->setEnabled(shown > 0);
}

MinedKeywordList KeywordTable::shownRows() const
{
    MinedKeywordList rows;
    rows.reserve(m_proxy->rowCount());
    // Walks the proxy's rows, so the result has the filter and order seen in the table: if the
    // proxy's row 0 is the model's row 7, row 7 comes first.
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        rows.append(m_model->rows().at(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
    return rows;
}

QList<bool> KeywordTable::shownMarks() const
{
    QList<bool> marks;
    marks.reserve(m_proxy->rowCount());
    // The same walk as in shownRows(), so that marks[r] belongs to rows[r]. The two must be taken
    // with no change of filter, order or rows between them.
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        marks.append(m_model->marks().at(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
    return marks;
}

bool KeywordTable::exportCsv(const QString &path)
{
    // The text of a successful export starts with "已导出" and so is not empty; an empty one means
    // failure.
    return !exportTo(path, false).isEmpty();
}

bool KeywordTable::exportXlsx(const QString &path)
{
    return !exportTo(path, true).isEmpty();
}

QString KeywordTable::exportTo(const QString &path, bool xlsx)
{
    const MinedKeywordList rows = shownRows();
    const QList<bool> marks = shownMarks();
    QString error;
    if (xlsx) {
        writeKeywordTableXlsx(path, rows, &error, marks);
    } else {
        error = writeWholeFile(path, keywordTableCsv(rows, marks));
    }
    if (!error.isEmpty()) {
        emit said(QStringLiteral("导出失败：%1").arg(error));
        // The empty text tells the export dialog's code that nothing was written; the reason has
        // already gone out through said().
        return {};
    }
    // For 53 rows shown out of 100 this gives "已导出 53 行（已筛选）"; when all rows are shown the ending
    // is left out.
    const QString done
        = QStringLiteral("已导出 %1 行%2")
              .arg(rows.size())
              .arg(rows.size() < m_model->rowCount() ? QStringLiteral("（已筛选）") : QString());
    emit said(QStringLiteral("%1到 %2").arg(done, QFileInfo(path).fileName()));
    return done;
}

QString KeywordTable::suggestedExportPath(bool xlsx) const
{
    // The namespace is needed: inside the class, the member of the same name hides the free
    // function.
    return queyu::suggestedExportPath(m_exportName, xlsx);
}

void KeywordTable::chooseExport(bool xlsx)
{
    // Returns while the dialog is still open. The rows are gathered in exportTo() once a path is
    // chosen, so the file holds what the table shows then, not what it showed at the click.
    queyu::chooseExport(
        this, QStringLiteral("导出关键词"), m_exportName, xlsx,
        [this, xlsx](const QString &path) { return exportTo(path, xlsx); }, m_openLink,
        [this](const QString &text) { emit said(text); });
}

void KeywordTable::copySelection()
{
    QModelIndexList selected = m_table->selectionModel()->selectedRows();
    // selectedRows() promises no order from top to bottom, so the rows are sorted by their place
    // in the proxy to be pasted as they are seen.
    std::sort(selected.begin(), selected.end(),
        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    MinedKeywordList rows;
    for (const QModelIndex &index : selected)
        rows.append(m_model->rows().at(m_proxy->mapToSource(index).row()));
    // The button and Ctrl+C also work with no row selected; the clipboard then keeps what it had.
    if (rows.isEmpty())
        return;
    QApplication::clipboard()->setText(keywordTableTsv(rows));
    emit said(QStringLiteral("已复制 %1 行").arg(rows.size()));
}

} // namespace queyu
