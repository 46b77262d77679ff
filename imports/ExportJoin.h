#pragma once

#include "ExportTable.h"
#include "KeywordHeat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace queyu {

// How keywords of a run and of an export are matched: the normal form (NormalForm.h) with white
// space left out, as analytics pages write 连衣裙女 where the suggestion says 连衣裙 女.
QString joinKey(QStringView keyword);

// A run's keywords with an export's rows beside them.
struct JoinedKeywords
{
    // The run's keywords in their order, then those of the export that the run never found (in
    // the export's order, with no heat, appearance or place: 来源 导入).
    QList<KeywordHeat> keywords;
    QList<qsizetype> exportRows; // per keyword, its row in the export; -1 when it has none
    qsizetype runKeywords = 0;   // how many of keywords are the run's
    qsizetype matched = 0;       // how many of the run's have a row

    bool isImported(qsizetype keyword) const { return keyword >= runKeywords; }
};

// Joins the run's keywords with the export's rows by joinKey(). Cannot fail.
JoinedKeywords joinExport(QList<KeywordHeat> run, const ExportTable &table);

// Of names (a history's run names), those the export's keywords share: a name belongs when a
// keyword of the export holds it (joinKey() alike), as a keyword found for a name holds it.
QStringList namesSharedWith(const ExportTable &table, const QStringList &names);

} // namespace queyu
