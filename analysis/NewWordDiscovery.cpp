#include "NewWordDiscovery.h"

#include "DictionaryCut.h"
#include "NormalForm.h"
#include "StringCounts.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace queyu {

namespace {

// The most queries kept for one keyword: their text is taken out of it, and they count as its
// queries. A keyword that more queries listed is rare; the first ones listing it are kept.
constexpr qsizetype kQueriesKept = 32;

// The entropy of neighbours seen total times, given the sum of c log c over their counts c.
double entropy(double total, double countLogCount)
{
    return total > 0 ? std::log(total) - countLogCount / total : 0;
}

// The pieces of keyword's text that are counted: its runs of ideographs, with the text of its
// queries taken out. Calls each(piece) for every run.
void forEachPiece(const QString &keyword, const QStringList &queryPieces,
    const std::function<void(QStringView)> &each)
{
    QString text = keyword;
    for (const QString &piece : queryPieces)
        text.replace(piece, QStringLiteral(" "));
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool ideograph = i < text.size() && isDictionaryIdeograph(text[i].unicode());
        if (ideograph && start < 0)
            start = i;
        else if (!ideograph && start >= 0) {
            each(QStringView(text).sliced(start, i - start));
            start = -1;
        }
    }
}

} // namespace

NewWordDiscovery::NewWordDiscovery(const NewWordLimits &limits)
    : m_limits(limits)
{
    m_limits.minLength = std::clamp(m_limits.minLength, 2, StringCounts::kLongest - 1);
    m_limits.maxLength
        = std::clamp(m_limits.maxLength, m_limits.minLength, StringCounts::kLongest - 1);
}

void NewWordDiscovery::add(const QString &keyword, const QString &query)
{
    const QString normal = normalForm(keyword);
    if (normal.isEmpty())
        return;
    const QString normalQuery = normalForm(query);
    int queryIndex = m_queryIndex.value(normalQuery, -1);
    if (queryIndex < 0) {
        queryIndex = int(m_queries.size());
        m_queries.append(normalQuery);
        m_queryIndex.insert(normalQuery, queryIndex);
    }
    const auto found = m_keywordIndex.constFind(normal);
    if (found == m_keywordIndex.cend()) {
        m_keywordIndex.insert(normal, m_keywords.size());
        m_keywords.append(Keyword{normal, {queryIndex}});
    } else if (QList<int> &queries = m_keywords[*found].queries;
               queries.size() < kQueriesKept && !queries.contains(queryIndex)) {
        queries.append(queryIndex);
    }
}

QList<NewWord> NewWordDiscovery::proposals(const KnownWords &known) const
{
    // The pieces of each keyword's queries, the longest first, so that a longer one is taken
    // out whole before a shorter one inside it.
    const auto queryPieces = [this](const Keyword &keyword) {
        QStringList pieces;
        for (int query : keyword.queries)
            pieces += m_queries[query].split(u' ', Qt::SkipEmptyParts);
        std::sort(pieces.begin(), pieces.end(),
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return pieces;
    };

    // Every string of 1 to 7 ideographs (the longest proposed and one neighbour), counted in
    // each keyword's pieces.
    StringCounts counts(m_limits.maxGrams);
    for (qsizetype k = 0; k < m_keywords.size(); ++k) {
        forEachPiece(m_keywords[k].normal, queryPieces(m_keywords[k]),
            [&](QStringView piece) { counts.add(piece, k); });
    }
    const QHash<PackedString, StringCounts::Count> &grams = counts.counts();
    const double characters = counts.characters();

    // The candidates: frequent strings of the lengths proposed that are no known words.
    struct Candidate
    {
        quint32 occurrences = 0;
        int keywords = 0;
        double rightTotal = 0, rightCountLogCount = 0;
        double leftTotal = 0, leftCountLogCount = 0;
        double insideKnown = 0; // occurrences inside longer known words
    };
    const double minKeywords
        = std::max(double(m_limits.minKeywords), m_limits.minKeywordShare * m_keywords.size());
    QHash<PackedString, Candidate> candidates;
    for (auto it = grams.cbegin(); it != grams.cend(); ++it) {
        const int length = it.key().length();
        if (length < m_limits.minLength || length > m_limits.maxLength
            || it->keywords < minKeywords)
            continue;
        const QString text = it.key().text();
        if (known.contains(text) || known.isPhrase(text))
            continue;
        candidates.insert(it.key(), Candidate{it->occurrences, int(it->keywords), 0, 0, 0, 0, 0});
    }

    // The neighbours of each candidate: the strings one longer that start or end with it.
    for (auto it = grams.cbegin(); it != grams.cend(); ++it) {
        const int length = it.key().length();
        if (length < m_limits.minLength + 1 || length > m_limits.maxLength + 1)
            continue;
        const QString text = it.key().text();
        const double c = it->occurrences;
        const auto before = candidates.find(PackedString::of(QStringView(text).first(length - 1)));
        const auto after = candidates.find(PackedString::of(QStringView(text).sliced(1)));
        if (before != candidates.end()) {
            before->rightTotal += c;
            before->rightCountLogCount += c * std::log(c);
        }
        if (after != candidates.end()) {
            after->leftTotal += c;
            after->leftCountLogCount += c * std::log(c);
        }
    }

    // How often each candidate is inside a longer known word (型犬 in 小型犬, 大型犬; 良品 in
    // 良品铺子): the known words counted that hold candidates.
    for (auto it = grams.cbegin(); it != grams.cend(); ++it) {
        const int length = it.key().length();
        if (length < m_limits.minLength + 1)
            continue;
        const QString text = it.key().text();
        QList<Candidate *> inner;
        for (qsizetype start = 0; start < length; ++start) {
            for (qsizetype size = m_limits.minLength; size < length && start + size <= length;
                 ++size) {
                const auto found
                    = candidates.find(PackedString::of(QStringView(text).sliced(start, size)));
                if (found != candidates.end())
                    inner.append(&*found);
            }
        }
        if (inner.isEmpty() || !known.contains(text))
            continue;
        for (Candidate *candidate : std::as_const(inner))
            candidate->insideKnown += it->occurrences;
    }

    // Cohesion and freedom; the candidates short of them go.
    const auto countOf = [&](QStringView text, quint32 atLeast) {
        const auto found = grams.constFind(PackedString::of(text));
        return double(std::max(found == grams.cend() ? 0 : found->occurrences, atLeast));
    };
    QHash<PackedString, NewWord> passed;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        const QString text = it.key().text();
        const double occurrences = it->occurrences;
        double cohesion = HUGE_VAL;
        for (qsizetype split = 1; split < text.size(); ++split) {
            const double a = countOf(QStringView(text).first(split), it->occurrences);
            const double b = countOf(QStringView(text).sliced(split), it->occurrences);
            cohesion = std::min(cohesion, std::log(occurrences * characters / (a * b)));
        }
        // The occurrences with no character on a side (a piece's end) are neighbours each of
        // their own.
        const double leftEnds = std::max(0.0, occurrences - it->leftTotal);
        const double rightEnds = std::max(0.0, occurrences - it->rightTotal);
        const double freedom = std::min(entropy(it->leftTotal + leftEnds, it->leftCountLogCount),
            entropy(it->rightTotal + rightEnds, it->rightCountLogCount));
        // Mostly a piece of known words: the cut keeps those whole already.
        const bool piece = 2 * it->insideKnown > occurrences;
        if (cohesion < m_limits.minCohesion || freedom < m_limits.minFreedom || piece)
            continue;
        passed.insert(it.key(), NewWord{text, it->keywords, 0, cohesion, freedom});
    }

    // A string holding a proposal of at least twice its keywords is that word with a neighbour
    // (伭搣締摎 of 伭搣 and 締摎 met by chance): the stronger one is the word.
    QList<PackedString> glued;
    for (auto it = passed.cbegin(); it != passed.cend(); ++it) {
        const QStringView text = it->word;
        bool holds = false;
        for (qsizetype start = 0; start < text.size() && !holds; ++start) {
            for (qsizetype length = m_limits.minLength; start + length <= text.size(); ++length) {
                if (length == text.size())
                    break;
                const auto inner = passed.constFind(PackedString::of(text.sliced(start, length)));
                if (inner != passed.cend() && inner->keywords >= 2 * it->keywords) {
                    holds = true;
                    break;
                }
            }
        }
        if (holds)
            glued.append(it.key());
    }
    for (const PackedString &gram : std::as_const(glued))
        passed.remove(gram);

    // The queries listing the keywords that hold each string left.
    QHash<PackedString, QSet<int>> queries;
    for (const Keyword &keyword : m_keywords) {
        forEachPiece(keyword.normal, queryPieces(keyword), [&](QStringView piece) {
            for (qsizetype start = 0; start < piece.size(); ++start) {
                const qsizetype longest
                    = std::min<qsizetype>(m_limits.maxLength, piece.size() - start);
                for (qsizetype length = m_limits.minLength; length <= longest; ++length) {
                    const PackedString gram = PackedString::of(piece.sliced(start, length));
                    if (passed.contains(gram)) {
                        QSet<int> &listing = queries[gram];
                        for (int query : keyword.queries)
                            listing.insert(query);
                    }
                }
            }
        });
    }

    QList<NewWord> words;
    for (auto it = passed.begin(); it != passed.end(); ++it) {
        it->queries = int(queries.value(it.key()).size());
        if (it->queries >= m_limits.minQueries)
            words.append(*it);
    }
    std::sort(words.begin(), words.end(), [](const NewWord &a, const NewWord &b) {
        if (a.keywords != b.keywords)
            return a.keywords > b.keywords;
        if (a.queries != b.queries)
            return a.queries > b.queries;
        if (a.cohesion != b.cohesion)
            return a.cohesion > b.cohesion;
        return a.word < b.word;
    });
    return words;
}

} // namespace queyu
