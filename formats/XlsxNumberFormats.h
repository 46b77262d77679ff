#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace queyu {

// What a cell's number format makes of its number, as far as reading a table needs it.
enum class XlsxNumberKind {
    Plain,   // as written: general, fixed decimals, thousands separators, currency...
    Percent, // shown times 100 with a %
    Date,    // a day (and time) counted from the workbook's epoch
};

// The number formats of a workbook's cell styles: the kind of each style (the cells' s
// attribute, an index into styles.xml's cellXfs), from the built-in format numbers (9 and 10
// percent, 14 to 22 and 45 to 47 dates) and the workbook's own format codes (a % outside quotes
// and brackets: percent; y, d or h outside them: a date).
class XlsxNumberFormats
{
public:
    XlsxNumberFormats() = default;
    // Reads xl/styles.xml's bytes; a part that is missing or not XML gives only plain numbers.
    // date1904: the workbook counts days from 1904 (workbookPr date1904).
    XlsxNumberFormats(const QByteArray &stylesXml, bool date1904);

    XlsxNumberKind kindOf(int style) const;

    // A number cell's value (as written in the sheet) as a spreadsheet program shows it, in the
    // forms a table reader reads back: a percent as "12.34%", a date as "2026-12-01" (with
    // " 08:30:00" when it has a time), everything else as written. Text that is no number is
    // returned as it is.
    QString shown(const QString &value, int style) const;

    // The kind a format code gives (for the workbook's own formats).
    static XlsxNumberKind kindOfCode(QStringView code);

private:
    QList<XlsxNumberKind> m_styles;
    bool m_date1904 = false;
};

} // namespace queyu
