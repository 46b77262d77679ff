#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>

namespace queyu {

// The records of a CSV text, each with the line (from 1) it starts on.
using CsvRecords = QList<std::pair<int, QStringList>>;

// Splits RFC 4180 text into records of cells: cells end at commas, records at LF or CRLF (a lone
// CR is text); a cell that starts with a double quote runs to the next lone one, holding commas
// and line breaks, with "" for a quote. A final line break adds no empty record. When a quoted
// cell does not end, nullopt, with *unendedLine (when given) set to its record's line.
std::optional<CsvRecords> readCsvRecords(QStringView text, int *unendedLine = nullptr);

} // namespace queyu
