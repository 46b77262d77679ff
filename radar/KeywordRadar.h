#pragma once

#include "RecordedAnswer.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace queyu {

// One run the radar compares: its id, its start and its answered queries (each text once, as
// HistoryReader::answers() gives them).
struct RadarRun
{
    qint64 id = 0;
    QDateTime started; // UTC
    QList<RecordedAnswer> answers;
};

struct RadarOptions
{
    // Rises and falls smaller than this many percent are not reported: of a keyword's best place
    // (from 10th to 9th is 10%), of the number of queries listing it, of a root word's heat. A
    // change with no percentage (from nothing) is always reported.
    double minChangePercent = 0;
    // How many root words each of the two root lists holds at most.
    int roots = 10;
};

// What the radar says of a keyword of a name:
//  - New: listed in the latest run, in none of the earlier ones;
//  - Rising: a better best place in the latest two runs than in the ones before, or the same
//    place and listed by more queries (a keyword first listed in the run before the latest and
//    listed again in the latest rises too: from no place to one);
//  - Falling: a worse best place in the latest two runs, or the same and listed by fewer queries;
//  - Vanished: listed in an earlier run, in neither of the latest two.
// Of two runs only, "the latest two" is the latest one and "the ones before" the other.
enum class RadarClass { New, Rising, Falling, Vanished };

// A keyword of one name, run by run (oldest first) over the runs compared.
struct RadarKeyword
{
    QString keyword;
    RadarClass kind = RadarClass::New;
    QList<int> places;     // its best place among the name's answers in each run; 0: not listed
    QList<int> queries;    // how many of the name's answers listed it in each run
    int placeBefore = 0;   // best place in the runs before the latest two; 0: none
    int placeRecent = 0;   // best place in the latest two; 0: none
    int queriesBefore = 0; // the most queries listing it in one of the runs before
    int queriesRecent = 0; // likewise in the latest two
    // How much it rose or fell, in percent of what it was before: of the place when that
    // changed, else of the queries; nullopt when there was nothing before (and for Vanished).
    std::optional<double> changePercent;
};

// A root word of one name's keywords (RootWords.h) with its heat run by run.
struct RadarRoot
{
    QString word;
    QList<double> heat;                  // per run, oldest first; 0 where no keyword holds it
    double heatBefore = 0;               // mean heat over the runs before the latest two
    double heatRecent = 0;               // mean heat over the latest two
    std::optional<double> changePercent; // nullopt when heatBefore is 0
};

struct RadarName
{
    QString name;
    // By class (new, rising, falling, vanished); new and rising by their recent place,
    // falling and vanished by their place before, ties in the order first listed.
    QList<RadarKeyword> keywords;
    QList<RadarRoot> hotter; // the roots whose heat rose most, most first
    QList<RadarRoot> cooler; // those whose heat fell most, most first

    qsizetype count(RadarClass kind) const;
};

struct Radar
{
    QList<qint64> runs;       // the runs compared, oldest first
    QList<QDateTime> started; // their starts
    int recentRuns = 0;       // how many of them count as "the latest two" (1 of only 2 runs)
    int comparedQueries = 0;  // query texts answered in every run compared
    int leftOutQueries = 0;   // query texts answered in some of them only: not compared
    QList<RadarName> names;   // in the order given
    int otherOptionRuns = 0;  // not computed: the runs of the names made with other options in
                              // that time, left out (RadarRunChoice::otherOptions), for the text
};

// The words root words are cut into, as the analysis has them.
struct RootWordTools
{
    const WordCutter &cutter;
    const WordList &stopWords;
    const WordList &banned;
};

// The radar of names over runs (oldest first, at least two to say anything): only the query
// texts that every run answered are compared, so a query a run asked in vain, or that only some
// runs planned, moves nothing. Per name: each keyword at its best place among the name's
// compared answers in a run (its first place within one answer), keywords by their text as
// written; the root words of those answers tallied per run as "roots" tallies a name's. Data in,
// data out; time linear in the keywords, the runs' heat tallied at once on the machine's cores.
// Cannot fail.
Radar computeRadar(const QList<RadarRun> &runs, const QStringList &names,
    const RootWordTools &tools, const RadarOptions &options = {});

} // namespace queyu
