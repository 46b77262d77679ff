/*
 * Turns the raw numbers of a sheet's cells into the percents and dates their styles call for. The
 * constructor reads the styles once into a list of kinds, sorting the workbook's own format codes
 * by their characters and the other formats by number. After that a cell's style is only an index
 * into the list, and shown() rewrites the value by the kind found there, or hands it back
 * untouched when it cannot.
 */
#include "XlsxNumberFormats.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

namespace queyu {

namespace {

XlsxNumberKind builtInKind(int id)
{
    if (id == 9 || id == 10)
        return XlsxNumberKind::Percent;
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return XlsxNumberKind::Date;
    return XlsxNumberKind::Plain;
}

} // namespace

XlsxNumberKind XlsxNumberFormats::kindOfCode(QStringView code)
{
    // Quotes and brackets hide what they hold: 0.0"%" stays Plain, while [Red]0% is Percent.
    bool quoted = false;
    int bracket = 0;
    bool date = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'\\' || c == u'_' || c == u'*') { // the next character is shown or spaced
            ++i;
            continue;
        }
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'[') {
            ++bracket;
            continue;
        }
        if (c == u']') {
            // Held at 0 after a stray ], or the next [ would only bring the depth back to 0 and
            // its contents would be read.
            bracket = qMax(0, bracket - 1);
            continue;
        }
        if (bracket > 0)
            continue;
        if (c == u';') // the first section (positive numbers) decides
            break;
        if (c == u'%')
            return XlsxNumberKind::Percent;
        const QChar lower = c.toLower();
        if (lower == u'y' || lower == u'd' || lower == u'h')
            date = true;
    }
    return date ? XlsxNumberKind::Date : XlsxNumberKind::Plain;
}

XlsxNumberFormats::XlsxNumberFormats(const QByteArray &stylesXml, bool date1904)
    : m_date1904(date1904)
{
    QHash<int, XlsxNumberKind> custom;
    QXmlStreamReader xml(stylesXml);
    // An xf counts only inside cellXfs: one from another list, such as cellStyleXfs, would shift
    // the indexes that cells use.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            custom.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                kindOfCode(attributes.value(QLatin1String("formatCode"))));
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == u"xf") {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            // Appended for every xf, Plain ones too, so that position equals style index; the
            // workbook's own code wins over the built-in number.
            m_styles.append(custom.value(id, builtInKind(id)));
        }
    }
    // Styles read before the error are dropped too, so every style is then Plain.
    if (xml.hasError())
        m_styles.clear();
}

XlsxNumberKind XlsxNumberFormats::kindOf(int style) const
{
    return style >= 0 && style < m_styles.size() ? m_styles.at(style) : XlsxNumberKind::Plain;
}

QString XlsxNumberFormats::shown(const QString &value, int style) const
{
    const XlsxNumberKind kind = kindOf(style);
    if (kind == XlsxNumberKind::Plain)
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    // Fifteen digits hide binary rounding: 0.07 * 100 is 7.000000000000001 but gives "7%".
    if (kind == XlsxNumberKind::Percent)
        return QString::number(number * 100, 'g', 15) + u'%';
    // Days from the epoch; Excel's 1900 system counts a 29 February 1900 that never was, which
    // 1899-12-30 as day 0 makes up for from March 1900 on.
    if (number < 0 || number > 2958465) // 9999-12-31
        return value;
    const QDate epoch = m_date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double whole = std::floor(number);
    const QDate day = epoch.addDays(qint64(whole));
    // The fraction is the time of day: 45000.5 gives 43200 seconds, shown as 2023-03-15 12:00:00.
    const qint64 seconds = std::llround((number - whole) * 86400);
    if (seconds == 0)
        return day.toString(Qt::ISODate);
    return QDateTime(day, QTime(0, 0))
        .addSecs(seconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace queyu
