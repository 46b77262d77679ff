#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace queyu {

class HistoryReader;

// The 新 mark: a keyword is new when the previous answer to its query, the newest in a run begun
// before a given one, did not list it. A query that no such run answered has nothing new. Each
// query's previous answer is read from the history once, when it is first asked about, and kept.
class NewKeywordMarks
{
public:
    // The reader must outlive this.
    NewKeywordMarks(HistoryReader &reader, qint64 beforeRunId);

    qint64 beforeRunId() const { return m_beforeRunId; }

    // Whether a run begun before the given one answered queryText.
    bool wasAsked(const QString &queryText);
    // Whether keyword is new to queryText's previous answer; false when it had none. A lone
    // surrogate counts as U+FFFD, as the history keeps it.
    bool isNew(const QString &queryText, const QString &keyword);

private:
    // The keywords of queryText's previous answer, or nullopt when it had none.
    const std::optional<QSet<QString>> &previous(const QString &queryText);

    HistoryReader *m_reader;
    qint64 m_beforeRunId;
    QHash<QString, std::optional<QSet<QString>>> m_previous;
};

} // namespace queyu
