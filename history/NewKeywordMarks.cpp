/*
 * Tells which keywords an earlier answer lacked, reading that answer once per query text and
 * serving later calls from memory.
 */
#include "NewKeywordMarks.h"

#include "HistoryReader.h"
#include "MinedKeywordWriter.h"

namespace queyu {

NewKeywordMarks::NewKeywordMarks(HistoryReader &reader, qint64 beforeRunId)
    : m_reader(&reader)
    , m_beforeRunId(beforeRunId)
{ }

bool NewKeywordMarks::wasAsked(const QString &queryText)
{
    return previous(queryText).has_value();
}

bool NewKeywordMarks::isNew(const QString &queryText, const QString &keyword)
{
    const std::optional<QSet<QString>> &keywords = previous(queryText);
    // With no earlier answer, nothing counts as new.
    return keywords && !keywords->contains(wellFormedText(keyword));
}

const std::optional<QSet<QString>> &NewKeywordMarks::previous(const QString &queryText)
{
    auto known = m_previous.find(queryText);
    if (known == m_previous.end()) {
        // A query never asked is cached as nullopt, one answered with no keywords as an empty set,
        // against which every keyword is new.
        PreviousKeywords answer = m_reader->previousKeywords(queryText, m_beforeRunId);
        known = m_previous.insert(
            queryText, answer.asked ? std::optional(std::move(answer.keywords)) : std::nullopt);
    }
    return *known;
}

} // namespace queyu
