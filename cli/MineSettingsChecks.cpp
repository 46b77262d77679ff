/*
 * Finds options that were each read well but cannot go together in one run. readMineSettings()
 * calls it after the last option and before the names are read. The first problem found is the
 * answer, and the checks that look at paths come last, through the helpers of OptionReading.
 */
#include "MineSettingsChecks.h"

#include "OptionReading.h"

#include <QCoreApplication>

namespace queyu {

namespace {
struct Tr
{
    // The same context as in MineSettings.cpp, so messages of both files are looked up together.
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};
} // namespace

QString mineSettingsConflict(const MineSettings &settings)
{
    if (settings.resume && !settings.record)
        return Tr::tr("--resume takes what was answered from the history; it cannot go "
                      "with --no-history");
    if (!settings.record && !settings.databasePath.isEmpty())
        return Tr::tr("--database and --no-history contradict each other");
    if (settings.resume && settings.action == MineSettings::Action::PrintUrl)
        return Tr::tr("--resume continues a mining run; --print-url sends nothing");
    // workbook overrides format: --csv-safe beside a workbook is refused even while format holds
    // Csv.
    const bool table = !settings.workbook
        && (settings.format == queyu::MinedKeywordFormat::Csv
            || settings.format == queyu::MinedKeywordFormat::Tsv);
    const QString guard = formulaGuardProblem({settings.csvSafe, settings.csvRaw}, table);
    if (!guard.isEmpty())
        return guard;
    if (settings.workbook && settings.action == MineSettings::Action::Mine) {
        const QString problem = workbookOutputProblem(settings.outputPath);
        if (!problem.isEmpty())
            return problem;
    }
    // Also with --no-history or --print-url: the file is the history all the same.
    if (settings.action == MineSettings::Action::Mine
        || settings.action == MineSettings::Action::PrintUrl)
        return outputOverHistoryProblem(settings.outputPath, settings.databasePath);
    return QString();
}

} // namespace queyu
