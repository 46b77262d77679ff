#include "RunListModel.h"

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
    return {};
}

QString runKeywordsText(qint64 listed, qsizetype distinct)
{
    return QStringLiteral("列出 %1 次，不同关键词 %2 个").arg(listed).arg(distinct);
}

QString runCaption(const RunInfo &run)
{
    return QStringLiteral("%1 · %2").arg(
        run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        run.names.join(QStringLiteral("，")));
}

int RunListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_runs.size());
}

int RunListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : StatusColumn + 1;
}

QVariant RunListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RunInfo &run = m_runs[index.row()];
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
    static const QStringList titles{QStringLiteral("时间"), QStringLiteral("类型"),
        QStringLiteral("名称"), QStringLiteral("查询"), QStringLiteral("列出次数"),
        QStringLiteral("状态")};
    return titles.at(section);
}

void RunListModel::setRuns(const QList<RunInfo> &runs)
{
    beginResetModel();
    m_runs = runs;
    endResetModel();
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
