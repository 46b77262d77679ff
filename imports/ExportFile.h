#pragma once

#include "ExportTable.h"

#include <QString>

namespace queyu {

// The largest export file read: far beyond the marketplace's exports (a workbook's parts are
// bounded by its reader).
inline constexpr qint64 kMaxExportFileBytes = 256 * 1024 * 1024;

// The analytics export at path as a table (exportTableOf()), read by the file name's suffix in
// any case: .xlsx, the sheet called sheetName or else the first, numbers as their formats show
// them (a cell formatted as a percent is a share); .csv (RFC 4180) and .tsv or .txt (a tab
// between cells), in UTF-8 with or without a byte-order mark, or GBK. Any other suffix (.xls
// among them) is UnknownFormat. Nothing is read partly: a file with a problem gives no table.
ExportReading readExportFile(const QString &path, const QString &sheetName = {});

// The cells of a text export (csv when comma, else tab-separated), decoded from UTF-8 or GBK.
// NotText or NotTable (a quoted cell that does not end: row) when they cannot be read.
ExportReading readExportText(const QByteArray &bytes, bool comma, QList<QStringList> *rows);

} // namespace queyu
