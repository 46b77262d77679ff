/*
 * Joins the run's keywords with an imported table and writes either the root words with the
 * numbers gathered from that table, or the keywords holding one root word. The joined keywords
 * feed the root word search, the roots are placed, their numbers are computed from roots and table
 * together, and an optional sort then works on both. Input errors return kUsageError before
 * anything is handed to DataOutput::write().
 */
#include "RootsWithData.h"

#include "DataOutput.h"
#include "ExportJoin.h"
#include "ImportData.h"
#include "ImportedTables.h"
#include "Messages.h"
#include "OptionReading.h"
#include "RootNumbers.h"

namespace queyu {

int writeRootsWithData(const RootsSettings &settings, AnalysisInput input)
{
    const std::optional<ImportData> data
        = loadImportData(settings.data, settings.input.databasePath);
    if (!data)
        return kUsageError;
    // A reference into data, which has to live until the last table is built from exported.
    const ExportTable &exported = data->table;
    // Only the keywords are moved out of input; its cutter, stop words, banned words and source
    // are still read below.
    JoinedKeywords joined = joinExport(std::move(input.keywords), exported);
    RootWordTable roots
        = findRootWords(joined.keywords, input.cutter, input.stopWords, input.banned);
    // Has to come before rootNumbersOf(), which takes the roots as they are placed here.
    placeRootsByRunKeywords(roots, joined);
    RootNumbers numbers = rootNumbersOf(roots, joined, exported);
    if (!settings.sortBy.isEmpty()) {
        const QString key = headerKey(settings.sortBy);
        // A column's own name beats the header of the export column it came from: if column 1
        // matches by its source and column 3 by its own name, 3 wins. The loop runs to the end for
        // that, and so that names is complete for the message.
        int column = -1;
        QStringList names;
        for (int c = 0; c < numbers.columns.size(); ++c) {
            names.append(numbers.columns.at(c).name);
            if (headerKey(numbers.columns.at(c).name) == key
                || (column < 0
                    && headerKey(exported.columns.value(numbers.columns.at(c).source).name) == key))
                column = c;
        }
        if (column < 0) {
            reportLine(
                RootsWithData::tr("--sort %1 is no column of %2's numbers: %3")
                    .arg(quoted(settings.sortBy), data->source, names.join(QStringLiteral(", "))));
            return kUsageError;
        }
        sortRootsByColumn(roots, numbers, column);
    }
    DataOutputSettings output{
        settings.format, settings.workbook, settings.csvSafe, settings.csvRaw, settings.outputPath};
    // With 100 run keywords, 80 of them matched, and 120 keywords after the join, this says 80 of
    // 100 and 20 more. One arg() call fills all five places, so a percent sign in a source name is
    // not taken for a placeholder.
    const QString joinedLine
        = RootsWithData::tr("%1 with %2: %3 of %4 keywords in the data, %5 "
                            "more from it (来源 导入)")
              .arg(input.source, data->source, QString::number(joined.matched),
                  QString::number(joined.runKeywords),
                  QString::number(joined.keywords.size() - joined.runKeywords));
    if (!settings.word.isEmpty()) {
        // Looked up after the placing and sorting, so the roots are not reordered while the
        // pointer is in use.
        const RootWord *root = roots.find(settings.word);
        if (!root) {
            reportLine(RootsWithData::tr("no keyword of %1 holds the root word %2")
                           .arg(input.source, quoted(settings.word)));
            return kUsageError;
        }
        return DataOutput::write(
            rootKeywordsTable(roots, *root, joined, exported, settings.top), output, joinedLine);
    }
    QString heading = joinedLine;
    if (!numbers.weight.isEmpty())
        heading += u'\n' + RootsWithData::tr("means weighted by %1").arg(numbers.weight);
    return DataOutput::write(rootNumbersTable(roots, numbers, settings.top), output, heading);
}

} // namespace queyu
