/*
 * Turns the history's runs into table cells and into the short Chinese texts that name a run
 * elsewhere. The model answers views from its own copy of the list, which setRuns() replaces or
 * edits row by row. To choose, setRuns() compares the order of the runs that the old and new lists
 * share, and sameRunInfo() then tells it which kept rows have changed and need a signal.
 */
#include "RunListModel.h"

#include <QSet>

namespace queyu {

QString runKindChinese(RunKind kind)
{
    return kind == RunKind::Mining ? QStringLiteral("挖掘") : QStringLiteral("查询");
}

QString runStatusChinese(RunStatus status)
{
    switch (status) {
    case RunStatus::Running:
        return QStringLiteral("进行中");
    case RunStatus::Finished:
        return QStringLiteral("已完成");
    case RunStatus::Interrupted:
        return QStringLiteral("已中断");
    case RunStatus::Refused:
        return QStringLiteral("被拒绝");
    case RunStatus::OutputFailed:
        return QStringLiteral("输出失败");
    }
    // Reached by a value outside the cases, such as a status added to the enum but not here.
    return {};
}

QString runKeywordsText(qint64 listed, qsizetype distinct)
{
    return QStringLiteral("列出 %1 次，不同关键词 %2 个").arg(listed).arg(distinct);
}

// Adds whole names while the text stays within most. With most 5 and the names 枸杞, 红枣, 桂圆: 2
// characters, then 2+1+2=5 fits, then 5+1+2=8 does not, giving "枸杞，红枣 等 3 个". The closing count is
// not held to the limit.
QString runNamesCaption(const QStringList &names, int most)
{
    const QString separator = QStringLiteral("，");
    QString caption;
    qsizetype shown = 0;
    for (const QString &name : names) {
        const qsizetype length = caption.size() + (shown ? separator.size() : 0) + name.size();
        if (shown > 0 && length > most)
            break;
        if (shown > 0)
            caption += separator;
        // Just the first name can be cut, since a later one that long has ended the loop; 30
        // characters with most 24 become 23 and "…".
        caption += name.size() > most ? name.left(most - 1) + u'…' : name;
        ++shown;
    }
    if (shown < names.size())
        caption += QStringLiteral(" 等 %1 个").arg(names.size());
    return caption;
}

QString runCaption(const RunInfo &run)
{
    return QStringLiteral("%1 · %2").arg(
        run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        runNamesCaption(run.names));
}

// A field left out here could change without setRuns() noticing, and its row would stay stale.
bool sameRunInfo(const RunInfo &a, const RunInfo &b)
{
    return a.id == b.id && a.kind == b.kind && a.status == b.status && a.started == b.started
        && a.ended == b.ended && a.names == b.names && a.options == b.options
        && a.digest == b.digest && a.queries == b.queries && a.answered == b.answered
        && a.keywords == b.keywords && a.refusals == b.refusals;
}

int RunListModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows; columnCount() does the
    // same.
    return parent.isValid() ? 0 : int(m_runs.size());
}

int RunListModel::columnCount(const QModelIndex &parent) const
{
    // Counts on StatusColumn being last in Column, as do headerData() and the range signalled in
    // setRuns().
    return parent.isValid() ? 0 : StatusColumn + 1;
}

QVariant RunListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RunInfo &run = m_runs[index.row()];
    // Answered for whichever column is asked, so a view can get the run from any cell.
    if (role == RunIdRole)
        return run.id;
    if (role == Qt::TextAlignmentRole
        && (index.column() == QueriesColumn || index.column() == KeywordsColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == StatusColumn
        && run.status == RunStatus::Interrupted)
        return QStringLiteral("运行没有结束（停止、关闭或被终止），可以继续");
    if (role == Qt::ToolTipRole && index.column() == NamesColumn)
        return run.names.join(u'\n');
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn:
        return run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case KindColumn:
        return runKindChinese(run.kind);
    case NamesColumn:
        return run.names.join(QStringLiteral("，"));
    case QueriesColumn:
        return run.queries;
    case KeywordsColumn:
        return run.keywords;
    default:
        return runStatusChinese(run.status);
    }
}

QVariant RunListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > StatusColumn)
        return {};
    if (role == Qt::ToolTipRole && section == KeywordsColumn)
        return QStringLiteral("各次回复列出的关键词数之和，同一个词被几个查询列出就算几次；"
                              "选中运行后，下方状态栏给出不同关键词的个数");
    if (role != Qt::DisplayRole)
        return {};
    // In the order of Column; a column moved or added there needs its title moved or added here.
    static const QStringList titles{QStringLiteral("时间"), QStringLiteral("类型"),
        QStringLiteral("名称"), QStringLiteral("查询"), QStringLiteral("列出次数"),
        QStringLiteral("状态")};
    return titles.at(section);
}

// Takes the ids found in both lists, in the old order and in the new. From 3, 2, 1 to 4, 3, 1 both
// read 3, 1, so the rows change in place: 2 is removed, then 4 is inserted at row 0.
void RunListModel::setRuns(const QList<RunInfo> &runs)
{
    QSet<qint64> kept;
    for (const RunInfo &run : runs)
        kept.insert(run.id);
    QList<qint64> before, after;
    for (const RunInfo &run : std::as_const(m_runs)) {
        if (kept.contains(run.id))
            before.append(run.id);
    }
    const QSet<qint64> listed(before.cbegin(), before.cend());
    for (const RunInfo &run : runs) {
        if (listed.contains(run.id))
            after.append(run.id);
    }
    // Shared runs that changed places cannot be matched by removals and insertions alone, so views
    // start afresh.
    if (before != after) {
        beginResetModel();
        m_runs = runs;
        endResetModel();
        return;
    }
    // From the bottom up, so that a removal does not shift the rows still to be checked.
    for (int row = int(m_runs.size()) - 1; row >= 0; --row) {
        if (!kept.contains(m_runs[row].id)) {
            beginRemoveRows({}, row, row);
            m_runs.removeAt(row);
            endRemoveRows();
        }
    }
    // What is left of m_runs is now the shared runs in their new order, so a row whose id differs,
    // or that lies past the end, is a run to insert. Going upward from 0 keeps the rows above
    // already equal to runs.
    for (int row = 0; row < runs.size(); ++row) {
        if (row < m_runs.size() && m_runs[row].id == runs[row].id) {
            // An unchanged row sends no signal, which spares views needless repainting when the
            // list is refreshed.
            if (!sameRunInfo(m_runs[row], runs[row])) {
                m_runs[row] = runs[row];
                emit dataChanged(index(row, 0), index(row, StatusColumn));
            }
            continue;
        }
        beginInsertRows({}, row, row);
        m_runs.insert(row, runs[row]);
        endInsertRows();
    }
}

int RunListModel::rowOf(qint64 runId) const
{
    for (int row = 0; row < m_runs.size(); ++row) {
        if (m_runs[row].id == runId)
            return row;
    }
    return -1;
}

} // namespace queyu
