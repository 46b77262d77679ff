#pragma once

#include "AnalysisInput.h"
#include "CommandInput.h"
#include "DataOutput.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <optional>

namespace queyu {

// "blue NAME... --data ID": the 蓝海词 of a run joined with the seller's numbers, keywords of
// many searchers and few competing listings, best first.
struct BlueSettings
{
    bool help = false;
    AnalysisInputSettings input;
    QString data;                    // --data: an import's id or an export file
    std::optional<double> minDemand; // --min-demand; default: the export's median
    qsizetype top = 0;               // 0: every keyword
    DataOutputSettings output;
};

struct BlueSettingsReading
{
    std::optional<BlueSettings> settings;
    QString error;
};

BlueSettingsReading readBlueSettings(const CommandInput &input);

class BlueCommand
{
    Q_DECLARE_TR_FUNCTIONS(BlueCommand)

public:
    explicit BlueCommand(const BlueSettings &settings);

    // Lists the keywords. Returns 0; 2 when the keywords or the data cannot be read, or the data
    // has no demand or supply column; 4 when the output cannot be written.
    int execute();

    static QString helpText();
    static QList<QCommandLineOption> options();

private:
    BlueSettings m_settings;
};

} // namespace queyu
