#include "KeywordRadar.h"

#include "KeywordHeat.h"
#include "KeywordTableExport.h"
#include "RootWords.h"

#include <QHash>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

namespace queyu {

namespace {

// Heat sums are sums of fractions: a difference below this is rounding, not a change.
constexpr double kHeatTolerance = 1e-9;
// Answers of up to this many suggestions are looked along for a keyword listed twice.
constexpr qsizetype kShortAnswer = 32;
// How many runs' root words are found at once.
constexpr int kRunsAtOnce = 4;

// One keyword of a name, as the runs list it.
struct Track
{
    QString keyword;
    QList<int> places;
    QList<int> queries;
};

// The keywords of one name over the runs, in the order first listed.
class Tracks
{
public:
    explicit Tracks(qsizetype runs)
        : m_runs(runs)
    { }
    // Takes a listing of keyword in run at position, once per answer (the first place there).
    void offer(const QString &keyword, qsizetype run, int position)
    {
        qsizetype &slot = m_index[keyword]; // 0 when new, else the track's index + 1
        if (slot == 0) {
            m_tracks.append(Track{keyword, QList<int>(m_runs, 0), QList<int>(m_runs, 0)});
            slot = m_tracks.size();
        }
        Track &track = m_tracks[slot - 1];
        int &place = track.places[run];
        if (place == 0 || position < place)
            place = position;
        ++track.queries[run];
    }
    const QList<Track> &tracks() const { return m_tracks; }

private:
    qsizetype m_runs;
    QList<Track> m_tracks;
    QHash<QString, qsizetype> m_index;
};

// The query texts every run answered, and how many texts only some did.
QSet<QString> textsAnsweredByAll(const QList<RadarRun> &runs, int *leftOut)
{
    QHash<QString, int> answeredBy;
    for (const RadarRun &run : runs) {
        QSet<QString> texts;
        for (const RecordedAnswer &answer : run.answers) {
            if (!texts.contains(answer.query.query)) {
                texts.insert(answer.query.query);
                ++answeredBy[answer.query.query];
            }
        }
    }
    QSet<QString> all;
    *leftOut = 0;
    for (auto it = answeredBy.cbegin(); it != answeredBy.cend(); ++it) {
        if (it.value() == runs.size())
            all.insert(it.key());
        else
            ++*leftOut;
    }
    return all;
}

// The best place (0: none) and most queries of a track over runs [from, to).
std::pair<int, int> bestOf(const Track &track, qsizetype from, qsizetype to)
{
    int place = 0;
    int queries = 0;
    for (qsizetype run = from; run < to; ++run) {
        if (track.places[run] != 0 && (place == 0 || track.places[run] < place))
            place = track.places[run];
        queries = qMax(queries, track.queries[run]);
    }
    return {place, queries};
}

std::optional<double> percentOf(double before, double now)
{
    if (before <= 0)
        return std::nullopt;
    return (now - before) / before * 100.0;
}

// The class of a track, or nullopt when it did not change enough to say.
std::optional<RadarKeyword> classify(
    const Track &track, qsizetype recentFrom, const RadarOptions &options)
{
    const qsizetype runs = track.places.size();
    RadarKeyword keyword;
    keyword.keyword = track.keyword;
    keyword.places = track.places;
    keyword.queries = track.queries;
    std::tie(keyword.placeBefore, keyword.queriesBefore) = bestOf(track, 0, recentFrom);
    std::tie(keyword.placeRecent, keyword.queriesRecent) = bestOf(track, recentFrom, runs);
    const bool inLatest = track.places[runs - 1] != 0;
    const bool inEarlier = bestOf(track, 0, runs - 1).first != 0;
    if (inLatest && !inEarlier) {
        keyword.kind = RadarClass::New;
        return keyword;
    }
    if (keyword.placeRecent == 0) {
        keyword.kind = RadarClass::Vanished;
        return keyword;
    }
    if (keyword.placeBefore == 0) {
        // First listed in the run before the latest: a rise from no place, once listed again.
        if (!inLatest)
            return std::nullopt;
        keyword.kind = RadarClass::Rising;
        return keyword;
    }
    int sign = 0;
    if (keyword.placeRecent != keyword.placeBefore) {
        sign = keyword.placeRecent < keyword.placeBefore ? 1 : -1;
        // A better place is a smaller number: from 10th to 9th rose by 10%.
        keyword.changePercent
            = double(keyword.placeBefore - keyword.placeRecent) / keyword.placeBefore * 100.0;
    } else if (keyword.queriesRecent != keyword.queriesBefore) {
        sign = keyword.queriesRecent > keyword.queriesBefore ? 1 : -1;
        keyword.changePercent = percentOf(keyword.queriesBefore, keyword.queriesRecent);
    }
    if (sign == 0)
        return std::nullopt;
    if (keyword.changePercent && std::abs(*keyword.changePercent) < options.minChangePercent)
        return std::nullopt;
    keyword.kind = sign > 0 ? RadarClass::Rising : RadarClass::Falling;
    return keyword;
}

QList<RadarKeyword> classifyAll(
    const Tracks &tracks, qsizetype recentFrom, const RadarOptions &options)
{
    QList<RadarKeyword> keywords;
    for (const Track &track : tracks.tracks()) {
        if (std::optional<RadarKeyword> keyword = classify(track, recentFrom, options))
            keywords.append(std::move(*keyword));
    }
    // By class, then as the header says; stable, so ties keep the order first listed.
    const auto sortPlace = [](const RadarKeyword &keyword) {
        const bool recent = keyword.kind == RadarClass::New || keyword.kind == RadarClass::Rising;
        const int place = recent ? keyword.placeRecent : keyword.placeBefore;
        return place == 0 ? INT_MAX : place;
    };
    std::stable_sort(
        keywords.begin(), keywords.end(), [&](const RadarKeyword &a, const RadarKeyword &b) {
            if (a.kind != b.kind)
                return a.kind < b.kind;
            return sortPlace(a) < sortPlace(b);
        });
    return keywords;
}

// The listings of answers, for the tally of their heat, each with its query's expansion suffix,
// as "roots" tallies them.
QList<ListingAnswer> listingsOf(const QList<const RecordedAnswer *> &answers)
{
    QList<ListingAnswer> listings;
    listings.reserve(answers.size());
    for (const RecordedAnswer *answer : answers) {
        const QString suffix
            = expansionSuffix(answer->query.seed, answer->query.query, answer->query.level);
        ListingAnswer listing;
        listing.reserve(answer->suggestions.size());
        for (const Suggestion &suggestion : answer->suggestions) {
            KeywordListing one{suggestion.keyword, int(listing.size()) + 1, suggestion.count,
                keywordCountNumber(suggestion.count).value_or(0)};
            one.suffix = suffix;
            listing.append(std::move(one));
        }
        listings.append(std::move(listing));
    }
    return listings;
}

double meanOf(const QList<double> &values, qsizetype from, qsizetype to)
{
    if (to <= from)
        return 0;
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += values[i];
    return sum / double(to - from);
}

// The root words that gained and lost most heat, into name: each run's root words as
// findRootWords() gives them for the name's answers there.
void compareRoots(RadarName &name, const QList<QList<const RecordedAnswer *>> &answersByRun,
    qsizetype recentFrom, const RootWordTools &tools, const RadarOptions &options)
{
    const qsizetype runs = answersByRun.size();
    // The runs' root words found a few at once (findRootWords shares each run's cutting out
    // among threads of its own), each task writing its own entry.
    QList<RootWordTable> tables(runs);
    QThreadPool pool;
    pool.setMaxThreadCount(kRunsAtOnce);
    for (qsizetype run = 0; run < runs; ++run) {
        pool.start([&, run] {
            tables[run] = findRootWords(tallyKeywordHeat(listingsOf(answersByRun[run])),
                tools.cutter, tools.stopWords, tools.banned);
        });
    }
    pool.waitForDone();
    QHash<QString, qsizetype> index; // root word -> place in roots + 1
    QList<RadarRoot> roots;
    for (qsizetype run = 0; run < runs; ++run) {
        for (const RootWord &root : std::as_const(tables[run].roots)) {
            qsizetype &slot = index[root.word];
            if (slot == 0) {
                RadarRoot radarRoot;
                radarRoot.word = root.word;
                radarRoot.heat = QList<double>(runs, 0.0);
                roots.append(std::move(radarRoot));
                slot = roots.size();
            }
            roots[slot - 1].heat[run] = root.heat;
        }
    }
    for (RadarRoot &root : roots) {
        root.heatBefore = meanOf(root.heat, 0, recentFrom);
        root.heatRecent = meanOf(root.heat, recentFrom, runs);
        if (root.heatBefore > kHeatTolerance)
            root.changePercent = percentOf(root.heatBefore, root.heatRecent);
        const double change = root.heatRecent - root.heatBefore;
        if (std::abs(change) <= kHeatTolerance)
            continue;
        if (root.changePercent && std::abs(*root.changePercent) < options.minChangePercent)
            continue;
        (change > 0 ? name.hotter : name.cooler).append(root);
    }
    const auto byChange = [](const RadarRoot &a, const RadarRoot &b) {
        const double changeA = std::abs(a.heatRecent - a.heatBefore);
        const double changeB = std::abs(b.heatRecent - b.heatBefore);
        if (std::abs(changeA - changeB) > kHeatTolerance)
            return changeA > changeB;
        return a.word < b.word;
    };
    for (QList<RadarRoot> *list : {&name.hotter, &name.cooler}) {
        std::sort(list->begin(), list->end(), byChange);
        if (list->size() > options.roots)
            list->resize(qMax(0, options.roots));
    }
}

} // namespace

qsizetype RadarName::count(RadarClass kind) const
{
    return std::count_if(keywords.cbegin(), keywords.cend(),
        [kind](const RadarKeyword &keyword) { return keyword.kind == kind; });
}

Radar computeRadar(const QList<RadarRun> &runs, const QStringList &names,
    const RootWordTools &tools, const RadarOptions &options)
{
    Radar radar;
    for (const RadarRun &run : runs) {
        radar.runs.append(run.id);
        radar.started.append(run.started);
    }
    const QSet<QString> compared = textsAnsweredByAll(runs, &radar.leftOutQueries);
    radar.comparedQueries = int(compared.size());
    if (runs.size() < 2) {
        for (const QString &name : names) {
            RadarName empty;
            empty.name = name;
            radar.names.append(std::move(empty));
        }
        return radar;
    }
    radar.recentRuns = runs.size() == 2 ? 1 : 2;
    const qsizetype recentFrom = runs.size() - radar.recentRuns;

    QHash<QString, qsizetype> nameIndex;
    for (const QString &name : names)
        nameIndex.insert(name, nameIndex.size());
    QList<Tracks> tracks(names.size(), Tracks(runs.size()));
    QList<QList<QList<const RecordedAnswer *>>> answers(
        names.size(), QList<QList<const RecordedAnswer *>>(runs.size()));
    for (qsizetype run = 0; run < runs.size(); ++run) {
        QSet<QString> seen;
        for (const RecordedAnswer &answer : runs[run].answers) {
            const auto name = nameIndex.constFind(answer.query.seed);
            if (name == nameIndex.cend() || !compared.contains(answer.query.query)
                || seen.contains(answer.query.query))
                continue;
            seen.insert(answer.query.query);
            answers[*name][run].append(&answer);
            const SuggestionList &suggestions = answer.suggestions;
            QSet<QString> inAnswer; // only for long answers: a short one is looked along
            const bool longAnswer = suggestions.size() > kShortAnswer;
            for (qsizetype at = 0; at < suggestions.size(); ++at) {
                const QString &keyword = suggestions[at].keyword;
                const bool repeated = longAnswer
                    ? inAnswer.contains(keyword)
                    : std::any_of(suggestions.cbegin(), suggestions.cbegin() + at,
                        [&](const Suggestion &before) { return before.keyword == keyword; });
                if (repeated)
                    continue;
                if (longAnswer)
                    inAnswer.insert(keyword);
                tracks[*name].offer(keyword, run, int(at) + 1);
            }
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        RadarName name;
        name.name = names[i];
        name.keywords = classifyAll(tracks[i], recentFrom, options);
        compareRoots(name, answers[i], recentFrom, tools, options);
        radar.names.append(std::move(name));
    }
    return radar;
}

} // namespace queyu
