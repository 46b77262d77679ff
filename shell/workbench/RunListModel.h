#pragma once

#include "HistoryRun.h"

#include <QAbstractTableModel>
#include <QList>

namespace queyu {

// The history's runs as a table, in the order given (newest first): 时间, 类型, 名称, 查询,
// 列出次数 (the keywords its answers listed, repeats included: RunInfo::keywords), 状态. The names
// column filters by name (NamesColumn).
class RunListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        TimeColumn,
        KindColumn,
        NamesColumn,
        QueriesColumn,
        KeywordsColumn,
        StatusColumn
    };
    static constexpr int RunIdRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Lists runs. Where the runs listed before keep their order (runs were added, removed, or
    // changed as they grew or ended) the rows change in place, so that views keep their
    // selection and place; otherwise the model is reset.
    void setRuns(const QList<RunInfo> &runs);
    const QList<RunInfo> &runs() const { return m_runs; }
    // The row of run runId; -1 when it is not listed.
    int rowOf(qint64 runId) const;

private:
    QList<RunInfo> m_runs;
};

// A run's kind and status as the window says them: 查询 / 挖掘; 已完成, 已中断, 被拒绝,
// 输出失败, 进行中.
QString runKindChinese(RunKind kind);
QString runStatusChinese(RunStatus status);
// A run's names as short as a caption needs: as many whole names as most characters hold
// (the first one always, cut with "…" when longer), then "等 60 个" for the count of them all.
QString runNamesCaption(const QStringList &names, int most = 24);
// "2026-12-14 09:41 · 枸杞，红枣", in local time, the names as runNamesCaption() gives them, to
// name a run in a list or a question.
QString runCaption(const RunInfo &run);
// What a run's keywords count, said in full: "列出 236 次，不同关键词 230 个" (listed by its
// answers, repeats included, and distinct).
QString runKeywordsText(qint64 listed, qsizetype distinct);
// Whether a and b say the same of the same run.
bool sameRunInfo(const RunInfo &a, const RunInfo &b);

} // namespace queyu
