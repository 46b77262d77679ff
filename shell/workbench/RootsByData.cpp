#include "RootsByData.h"

#include "ExportJoin.h"
#include "HistoryFile.h"
#include "ImportStore.h"

namespace queyu {

RootsWithNumbers analyseRootsWithData(QList<KeywordHeat> keywords, const AnalysisWordLists &lists,
    const QString &historyPath, qint64 importId)
{
    RootsWithNumbers result;
    ExportTable table;
    if (importId > 0) {
        SqliteDatabase db;
        HistoryFileRefusal refusal;
        ImportInfo info;
        bool found = false;
        SqliteStatus status;
        if (!HistoryFile::open(historyPath, HistoryAccess::Read, &db, &refusal))
            result.error = refusal.message;
        else if (!(status = ImportStore(db).load(importId, &info, &table, &found)).ok())
            result.error = QStringLiteral("无法读取导入 %1：%2").arg(importId).arg(status.message);
        else if (!found)
            result.error = QStringLiteral("没有导入 %1").arg(importId);
    }
    if (importId == 0 || !result.error.isEmpty()) {
        result.roots = analyseRootWords(std::move(keywords), lists);
        return result;
    }
    const JoinedKeywords joined = joinExport(std::move(keywords), table);
    result.roots = analyseRootWords(joined.keywords, lists);
    placeRootsByRunKeywords(result.roots, joined);
    result.numbers = rootNumbersOf(result.roots, joined, table);
    return result;
}

} // namespace queyu
