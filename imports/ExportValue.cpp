/*
 * Reads a cell by elimination: plainCell() normalises the text, marks for no figure end it as
 * Missing, plainNumber() tries the whole text, then both sides of each possible range sign, and
 * what is left is Text. The order matters: "-5" and "1e-5" are taken as single numbers before
 * their dash could be read as a range sign. No state is kept between cells.
 */
#include "ExportValue.h"

#include <QLocale>
#include <optional>

namespace queyu {

namespace {

// The cell with full-width forms made plain (１２．３４％ is 12.34%) and white space, thousands'
// commas between digits and a leading + left out.
QString plainCell(QStringView cell)
{
    QString out;
    out.reserve(cell.size());
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        // U+FEFF is tested by itself because isSpace() does not count it; left in, it would turn a
        // number into text.
        if (c.isSpace() || u == 0xFEFF)
            continue;
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width ASCII
            out += QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            continue;
        else
            out += c;
    }
    return out;
}

// ASCII digits only, unlike QChar::isDigit(), which accepts those of other scripts too.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A plain decimal number with optional thousands' commas and a unit (%, 万, 亿) after it.
std::optional<double> plainNumber(QStringView text)
{
    // One unit at most is taken off, so "12%%" still holds a % that the loop below refuses.
    double scale = 1;
    if (text.endsWith(u'%')) {
        scale = 0.01;
        text.chop(1);
    } else if (text.endsWith(u'万')) {
        scale = 1e4;
        text.chop(1);
    } else if (text.endsWith(u'亿')) {
        scale = 1e8;
        text.chop(1);
    }
    QString digits;
    digits.reserve(text.size());
    bool point = false;
    bool exponent = false;
    int seen = 0; // digits of the mantissa
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            digits += c;
            if (!exponent)
                ++seen;
        } else if (c == u',' && !point && !exponent && i > 0 && isDigit(text.at(i - 1))
            && i + 1 < text.size() && isDigit(text.at(i + 1))) {
            continue;
        } else if (c == u'.' && !point && !exponent) {
            point = true;
            digits += c;
        } else if ((c == u'-' || c == u'+') && (i == 0 || (exponent && digits.endsWith(u'e')))) {
            // A sign stands first or right after the exponent's e. "10-20" is therefore refused
            // here and left to the range search.
            digits += c;
        } else if ((c == u'e' || c == u'E') && seen > 0 && !exponent && scale == 1) {
            exponent = true;
            digits += u'e';
        } else {
            return std::nullopt;
        }
    }
    if (seen == 0)
        return std::nullopt;
    bool ok = false;
    // The C locale keeps the point the decimal sign whatever the system's language.
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value * scale;
}

} // namespace

ExportValue readExportValue(QStringView cell)
{
    ExportValue value;
    const QString text = plainCell(cell);
    if (text.isEmpty() || text == u"-" || text == u"--" || text == u"—" || text == u"——"
        || text.compare(u"N/A", Qt::CaseInsensitive) == 0)
        return value;
    if (const std::optional<double> number = plainNumber(text)) {
        value.kind = ExportValue::Kind::Number;
        value.number = *number;
        return value;
    }
    // A range: two numbers with a dash, tilde or 至 between them (the first one not negative).
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'-' && c != u'~' && c != u'～' && c != u'至' && c != u'—')
            continue;
        const std::optional<double> low = plainNumber(QStringView(text).left(i));
        const std::optional<double> high = plainNumber(QStringView(text).mid(i + 1));
        // Requiring low <= high leaves "20-10" as text. "10%-20%" gives 0.1 and 0.2, so 0.15 with
        // the range in shown.
        if (low && high && *low >= 0 && *low <= *high) {
            value.kind = ExportValue::Kind::Number;
            value.number = (*low + *high) / 2;
            value.shown = cell.trimmed().toString();
            return value;
        }
    }
    value.kind = ExportValue::Kind::Text;
    value.shown = cell.trimmed().toString();
    return value;
}

} // namespace queyu
