/*
 * Turns a run's keywords into a root word table weighed by a column of imported data. The data is
 * loaded and the column found before anything is taken from the input, so a failure leaves the
 * keywords where they were. After that the keywords are joined with the data, reweighed and handed
 * on to the root word search.
 */
#include "TitleByData.h"

#include "DemandWeights.h"
#include "ExportJoin.h"
#include "ImportData.h"
#include "Messages.h"
#include "OptionReading.h"

namespace queyu {

std::optional<RootWordTable> rootWordsByData(
    const TitleSettings &settings, AnalysisInput &input, QString *weight)
{
    const std::optional<ImportData> data
        = loadImportData(settings.data, settings.input.databasePath);
    if (!data)
        return std::nullopt;
    const ExportTable &table = data->table;
    const int column = settings.by.isEmpty() ? table.firstColumnOf(demandHeaders())
                                             : table.firstColumnOf({settings.by});
    if (column < 0) {
        // Only columns not marked as text are offered, as a keyword is weighed by a number.
        QStringList numbers;
        for (const ExportColumn &each : table.columns) {
            if (!each.text)
                numbers.append(each.name);
        }
        reportLine(settings.by.isEmpty()
                ? TitleByData::tr("%1 has no column of searchers (%2): name one with --by (%3)")
                      .arg(data->source, demandHeaders().join(QStringLiteral(", ")),
                          numbers.join(QStringLiteral(", ")))
                : TitleByData::tr("--by %1 is no column of %2's numbers: %3")
                      .arg(quoted(settings.by), data->source, numbers.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    *weight = table.columns.at(column).name;
    // The keywords are spent here, while the cutter and word lists stay for the caller.
    JoinedKeywords joined = joinExport(std::move(input.keywords), table);
    weighByColumn(joined, table, column);
    return findRootWords(std::move(joined.keywords), input.cutter, input.stopWords, input.banned);
}

} // namespace queyu
