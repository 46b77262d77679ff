#pragma once

#include "HistoryDiffWriter.h"
#include "KeywordRadar.h"
#include "MinedKeywordWriter.h"
#include "XlsxTable.h"

#include <QByteArray>
#include <QString>

namespace queyu {

// One row of the radar's tables: a keyword of a class, or a root word that gained or lost heat.
struct RadarRow
{
    const RadarName *name = nullptr;
    const RadarKeyword *keyword = nullptr; // one of the two
    const RadarRoot *root = nullptr;
    bool hotter = false; // of a root: gained heat
};

// The rows of the radar in order: per name, its keywords by class, then the roots that gained
// heat, then those that lost it. They point into radar, which must outlive them.
QList<RadarRow> radarRows(const Radar &radar);

// The class of a row as the data formats name it: "new", "rising", "falling", "vanished",
// "hotter_root", "cooler_root".
QString radarRowKind(const RadarRow &row);

// The radar as UTF-8 text in format (text, tsv, csv or jsonl: HistoryDiffFormat's names). The
// tables have one row per keyword or root word, columns name, class (radarRowKind()), word,
// trail (the places run by run, oldest first, "-" where not listed; of a root, its heat run by
// run), best_before, best_recent, queries_before, queries_recent (of a keyword), heat_before,
// heat_recent (of a root), change_percent; a value that does not apply is empty (null in jsonl).
// The text speaks the user's language and says which runs were compared and over how many
// queries. options as HistoryDiffWriter's. Cannot fail.
QByteArray writeRadar(
    const Radar &radar, HistoryDiffFormat format, const MinedKeywordWriterOptions &options = {});

// The same rows as a workbook sheet, under Chinese titles, the class as radarRowTitle() names
// it. The rows point into their radar, which must outlive the table.
XlsxTable radarXlsxTable(const QList<RadarRow> &rows);

// The class of a row as the window and the workbook name it: 新词, 上升, 下降, 消失, 升温词根,
// 降温词根.
QString radarRowTitle(const RadarRow &row);

// A percentage as the radar writes it: one decimal, a sign: "+40.0".
QString radarPercentText(double percent);

} // namespace queyu
