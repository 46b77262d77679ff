/*
 * Fills a combo box with the imports of a history file, each entry carrying its import id and the
 * first one 0 for none. The history is opened for each listing or import and let go at the end of
 * a block, so no connection is held between calls. An import runs from reading the export through
 * saving it to listing again and choosing the new entry. A changed choice goes out as chosen(),
 * the outcome of an import as said().
 */
#include "DataChooser.h"

#include "ExportFile.h"
#include "ExportJoin.h"
#include "ImportHistory.h"
#include "ImportStore.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace queyu {

namespace {

// What was wrong with an export, for the status line.
QString problemText(const ExportReading &reading, const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    switch (reading.problem) {
    case ExportProblem::None:
        break;
    case ExportProblem::Unreadable:
        return QStringLiteral("无法读取 %1：%2").arg(file, reading.detail);
    case ExportProblem::TooLarge:
        return QStringLiteral("%1 太大，不像数据分析的导出文件").arg(file);
    case ExportProblem::NotText:
        return QStringLiteral("%1 既不是 UTF-8 也不是 GBK 文本").arg(file);
    case ExportProblem::NotTable:
        // A row above 0 points to the line of a quoted cell that never ends; without one the file
        // is reported as an unreadable workbook.
        return reading.row > 0 ? QStringLiteral("%1 不是表格：第 %2 行带引号的单元格没有结束")
                                     .arg(file)
                                     .arg(reading.row)
                               : QStringLiteral("%1 不是可以读取的工作簿").arg(file);
    case ExportProblem::UnknownFormat:
        return QStringLiteral("%1 无法读取：请在 Excel 或 WPS 中另存为 .xlsx 或 .csv 再导入")
            .arg(file);
    case ExportProblem::NoKeywordColumn:
        return QStringLiteral("%1 没有关键词列（搜索词、关键词、关键字、词、搜索关键词）")
            .arg(file);
    case ExportProblem::NoRows:
        return QStringLiteral("%1 第 %2 行的表头下面没有关键词").arg(file).arg(reading.row);
    }
    return {};
}

} // namespace

DataChooser::DataChooser(QWidget *parent)
    : QWidget(parent)
{
    auto *label = new QLabel(QStringLiteral("数据"), this);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("dataBox"));
    m_box->setToolTip(QStringLiteral(
        "选一份导入的数据分析导出（搜索人气、在线商品数……）：词根表加上每个词根的合计、"
        "加权均值和需求供给比"));
    label->setBuddy(m_box);
    m_importButton = new QPushButton(QStringLiteral("导入数据…"), this);
    m_importButton->setObjectName(QStringLiteral("importDataButton"));
    m_importButton->setToolTip(
        QStringLiteral("读入生意参谋等平台导出的搜索分析表（.xlsx、.csv），保存在历史中"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_importButton);
    connect(m_box, &QComboBox::currentIndexChanged, this, [this] { emit chosen(chosenImport()); });
    connect(m_importButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入数据"),
            QString(), QStringLiteral("数据分析导出 (*.xlsx *.csv *.tsv *.txt)"));
        if (!path.isEmpty())
            importFile(path);
    });
    // No path is set yet, so this lists the entry for none alone; the choice stays 0 and chosen()
    // is not emitted.
    refresh();
}

void DataChooser::setHistoryPath(const QString &path)
{
    m_historyPath = path;
    refresh();
}

// An empty box has no current data, which converts to 0 and so reads as none.
qint64 DataChooser::chosenImport() const
{
    return m_box->currentData().toLongLong();
}

// Rebuilds the list from the history. With no path, or a history that does not open, only the
// entry for none remains and the choice falls back to 0.
void DataChooser::refresh()
{
    const qint64 chosenBefore = chosenImport();
    QList<ImportInfo> imports;
    {
        ImportHistory history;
        HistoryFileRefusal refusal;
        if (!m_historyPath.isEmpty() && history.open(m_historyPath, HistoryAccess::Read, &refusal))
            ImportStore(history.db()).list(&imports);
    }
    // Clearing and refilling move the current index, and each move would emit chosen(). The box
    // stays silent until the end, and one comparison decides whether to tell.
    const QSignalBlocker blocker(m_box);
    m_box->clear();
    m_box->addItem(QStringLiteral("无（按热度）"), qint64(0));
    for (const ImportInfo &info : std::as_const(imports)) {
        QString text = QStringLiteral("导入 %1：%2").arg(info.id).arg(info.fileName);
        if (!info.period.from.isEmpty())
            text += QStringLiteral("（%1 ~ %2）").arg(info.period.from, info.period.to);
        m_box->addItem(text, info.id);
    }
    // If import 7 was chosen and is gone, findData() gives -1, the first entry is taken and
    // chosen(0) goes out; if it is still listed, nothing is emitted even when its position moved.
    const int index = m_box->findData(chosenBefore);
    m_box->setCurrentIndex(index < 0 ? 0 : index);
    if (chosenImport() != chosenBefore)
        emit chosen(chosenImport());
}

// Selects through the box, whose signal emits chosen() when the index really changes. An id that
// is not listed leaves the choice alone.
void DataChooser::choose(qint64 importId)
{
    const int index = m_box->findData(importId);
    if (index >= 0)
        m_box->setCurrentIndex(index);
}

bool DataChooser::importFile(const QString &path)
{
    const ExportReading reading = readExportFile(path);
    if (!reading.ok()) {
        emit said(problemText(reading, path));
        return false;
    }
    qint64 id = 0;
    bool existing = false;
    {
        // The block ends the write access before refresh() opens the same file for reading.
        ImportHistory history;
        HistoryFileRefusal refusal;
        if (!history.open(m_historyPath, HistoryAccess::Write, &refusal)) {
            emit said(refusal.message);
            return false;
        }
        ImportStore store(history.db());
        QStringList runNames;
        store.runNames(&runNames);
        // Sets id to the import to choose, and existing when the same content was already kept, in
        // which case the message below says so in place of the keyword count.
        const SqliteStatus status = store.save(QFileInfo(path).fileName(), reading.table,
            namesSharedWith(reading.table, runNames), &id, &existing);
        if (!status.ok()) {
            emit said(QStringLiteral("无法把导入保存到历史中：%1").arg(status.message));
            return false;
        }
    }
    // The list has to be read again first: choose() finds only entries already in the box.
    refresh();
    choose(id);
    QString text = existing
        ? QStringLiteral("导入 %1：同样的内容以前导入过，只保存一份").arg(id)
        : QStringLiteral("导入 %1：%2 个关键词").arg(id).arg(reading.table.keywords.size());
    // Values that could not be read do not fail the import. Only the first is quoted, with its row
    // and column: for 3 of them the text gives the count 3, that one cell and an ellipsis.
    if (reading.table.unreadableCount > 0) {
        const UnreadableValue &first = reading.table.unreadable.first();
        // Column and cell go into one arg() call, so a percent sign and digit in the column name
        // are not taken for a placeholder of the cell.
        text += QStringLiteral("；%1 个值无法读取，按缺失计：第 %2 行 %3 \"%4\"")
                    .arg(reading.table.unreadableCount)
                    .arg(first.row)
                    .arg(first.column, first.cell);
        if (reading.table.unreadableCount > 1)
            text += QStringLiteral("……");
    }
    emit said(text);
    return true;
}

} // namespace queyu
