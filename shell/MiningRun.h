#pragma once

#include "KeywordMiner.h"
#include "MiningOptions.h"
#include "MiningTimeLeft.h"
#include "NewKeywordMarks.h"
#include "QueryOptions.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace queyu {

class HistoryStore;
class QuerySource;

// What the page says of a run's plan before it starts: short, for the progress bar ("计划 27 次，
// 上限 1000"), and whole ("计划 27 次查询，上限 1000").
struct MiningPlanText
{
    QString shortText;
    QString text;
};
class RunRecorder;
struct RunResumption;

// One run of the 长尾挖掘 page: the miner and the source it asks, the recorder that keeps the run
// in the keyword history, the rows found since the page last took them with their 新 marks, the
// failures, and what the page says of the run in Chinese. Lives until the next run begins, so
// that what it found can still be read after it ended.
class MiningRun : public QObject
{
    Q_OBJECT
public:
    // A run of options asking source; store, when given, records it and marks what is new.
    MiningRun(const MiningOptions &options, std::unique_ptr<QuerySource> source,
        HistoryStore *store, QObject *parent = nullptr);
    // Cancels what is in flight; a run that did not end stays in the history as interrupted.
    ~MiningRun() override;

    // Begins recording, as a new run or continuing resumption's run, whose answers are not asked
    // again. False only when the run to continue cannot be taken (another process goes on with
    // it), with *error saying why; a new run that cannot be recorded is mined all the same.
    bool begin(const QueryOptions &query, std::optional<RunResumption> resumption, QString *error);
    void start();
    // Cancels the queries in flight; finished() follows from the event loop.
    void stop();

    // The rows found since the last call, in the miner's order, and whether each is new (one flag
    // a row; none without a history).
    MinedKeywordList takeRows(QList<bool> *marks);
    MiningProgress progress() const { return m_miner->progress(); }
    // The run kept in the history; 0 when it is not recorded.
    qint64 runId() const;
    // Whether the service kept refusing queries and the run stopped itself.
    bool isBlocked() const { return m_miner->isBlocked(); }

    // What the page says while the run goes on: "关键词 159 · 失败 0 · 剩余约 15 秒", with the
    // pace when the service slowed it down, and from the start on whether the limit cuts the plan.
    // The time left follows the pace of the latest queries and the plan as they are when asked
    // (MiningTimeLeft).
    QString progressText();
    // What the page says of a run of options before it starts: the queries of the first level,
    // counted ahead, against the limit, and whether the limit cuts them ("计划 27 次查询，上限
    // 1000"; deeper levels are known only as the run goes on). Empty without names.
    static MiningPlanText planText(const MiningOptions &options);

    // What the page says when it has ended; maxQueries is the limit the run had.
    QString endText(int maxQueries) const;
    // The failed queries with their reasons, for a tooltip; empty when none failed.
    QString failureList() const;

signals:
    // Every query reported, or the run was stopped.
    void finished();

private:
    struct Failure
    {
        QString query;
        QString reason;
    };
    void onFinished();

    MiningOptions m_options;
    std::unique_ptr<QuerySource> m_source;
    std::unique_ptr<KeywordMiner> m_miner; // asks m_source, so goes before it
    HistoryStore *m_store;
    std::unique_ptr<RunRecorder> m_recorder; // while the history records
    // The 新 marks of the rows taken, against the runs begun before this one.
    std::optional<NewKeywordMarks> m_newMarks;
    MinedKeywordList m_pending;
    QList<Failure> m_failures;
    QElapsedTimer m_elapsed;
    MiningTimeLeft m_timeLeft;
    bool m_stopped = false;
    bool m_ended = false;
    QString m_historyProblem; // why the end could not be recorded
};

} // namespace queyu
