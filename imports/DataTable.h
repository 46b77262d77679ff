#pragma once

#include "MinedKeywordWriter.h"
#include "RootWordWriter.h"
#include "XlsxTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace queyu {

// A column of a table of the seller's numbers.
struct DataColumn
{
    QString key;   // its name in tsv, csv and jsonl
    QString title; // its Chinese title in text and workbooks
    double width = 10;
};

// A table whose columns the data decides (an export's own headers among them): cells are
// numbers, texts, or empty (missing: neither).
struct DataTable
{
    QString sheetName;
    QList<DataColumn> columns;
    QList<QList<XlsxCell>> rows;
};

// A number as the tables write it: a whole number without decimals, else at most four.
QString dataNumberText(double number);

// The table as UTF-8 text in format, as the root word tables are written: text for people (the
// titles, then the cells two spaces apart, numbers right-aligned), tsv, csv (keys in the header)
// and jsonl (one object a line under the keys: numbers as numbers, missing cells null).
QByteArray writeDataTable(
    const DataTable &table, RootWordFormat format, const MinedKeywordWriterOptions &options = {});

// The table as a workbook's table, under the titles; it refers to table, which must outlive it.
XlsxTable dataXlsxTable(const DataTable &table);

} // namespace queyu
