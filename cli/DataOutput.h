#pragma once

#include "DataTable.h"

#include <QCoreApplication>
#include <QString>

namespace queyu {

// How "roots --data" and "blue" write a table of the seller's numbers.
struct DataOutputSettings
{
    queyu::RootWordFormat format = queyu::RootWordFormat::Text;
    bool workbook = false; // an Excel workbook instead of format
    bool csvSafe = false;
    bool csvRaw = false;
    QString outputPath; // empty: standard output
};

class DataOutput
{
    Q_DECLARE_TR_FUNCTIONS(DataOutput)

public:
    // Writes table, with heading (a line for people, text format only) before it. Returns 0, 4
    // when the output cannot be written (141 when the reader went away).
    static int write(
        const queyu::DataTable &table, const DataOutputSettings &settings, const QString &heading);
};

} // namespace queyu
