#pragma once

#include "MinedKeywordWriter.h"
#include "OptionReading.h"
#include "OutputSink.h"

#include <QByteArray>
#include <QString>

namespace queyu {

// What a table command needs before writing its text to --output: where the text goes, how the
// writer treats its cells there, and the bytes the output begins with.
struct TableOutputStart
{
    OutputTarget target;
    MinedKeywordWriterOptions
        options;      // formulas guarded as guard says, controls escaped on a terminal
    QByteArray start; // csvFileStart() for csv, else nothing
};

// The start of a table's output to outputPath (empty: standard output) in a csv format or not.
TableOutputStart tableOutputStart(const QString &outputPath, const FormulaGuard &guard, bool csv);

} // namespace queyu
