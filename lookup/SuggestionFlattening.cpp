/*
 * Turns a reply that is not JSON into keywords by editing its text. The replacements leave one
 * suggestion per line, cutLines separates the lines, and readFlattenedReply keeps what precedes
 * each first comma. The order of the replacements matters, as later ones match what earlier ones
 * leave.
 */
#include "SuggestionFlattening.h"

namespace queyu {

QString applySuggestionReplacements(const QString &replyText, const QString &itemName)
{
    // QString::replace scans from the left, resumes after each match and never rescans what it
    // inserted, which is the replacement rule each step needs.
    QString text = replyText;
    text.replace(QStringLiteral("result"), QString());
    text.replace(QLatin1Char('{'), QString());
    text.replace(QLatin1Char('}'), QString());
    text.replace(QStringLiteral("tmall"), QString());
    text.replace(QLatin1Char(':'), QString());
    text.replace(QLatin1Char('"'), QString());
    // Must run while the brackets still stand, as they mark where a suggestion starts: [[ab,12],
    // [cd,3]] becomes "ab,12" and "cd,3" on two lines once the brackets go.
    text.replace(QStringLiteral(", ["), QStringLiteral("\r\n["));
    text.replace(QStringLiteral(" [["), QStringLiteral("["));
    text.replace(QStringLiteral("]]"), QStringLiteral("]"));
    // The quotes are gone by now, so a quoted name after a comma matches too. An empty itemName
    // removes every comma left.
    text.replace(QLatin1Char(',') + itemName, QString());
    text.replace(QLatin1Char('['), QString());
    text.replace(QLatin1Char(']'), QString());
    return text;
}

QStringList cutLines(const QString &text)
{
    QStringList lines;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && text.at(pos) != QChar(u'\0')) {
        qsizetype end = pos;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n'
            && text.at(end) != QChar(u'\0'))
            ++end;
        lines.append(text.mid(pos, end - pos));
        pos = end;
        // CR is tested before LF, so CR LF is passed as one break, while "a\n\rb" gives "a", an
        // empty line and "b".
        if (pos < size && text.at(pos) == u'\r')
            ++pos;
        if (pos < size && text.at(pos) == u'\n')
            ++pos;
    }
    return lines;
}

QStringList SplitByDelimiter(const QString &text, QChar delimiter)
{
    // QString::split would give one empty piece here; readFlattenedReply needs the empty list to
    // stop at an empty line.
    if (text.isEmpty())
        return {};
    return text.split(delimiter, Qt::KeepEmptyParts);
}

QStringList flattenSuggestions(const QString &replyText, const QString &itemName)
{
    return cutLines(applySuggestionReplacements(replyText, itemName));
}

SuggestionList readFlattenedReply(const QString &replyText, const QString &itemName)
{
    SuggestionList keywords;
    for (const QString &line : flattenSuggestions(replyText, itemName)) {
        const QStringList fields = SplitByDelimiter(line, QLatin1Char(','));
        if (fields.isEmpty())
            break; // a line with no field ends the listing
        // A line such as ",5" does have fields, so it adds an empty keyword and the listing goes
        // on.
        keywords.append(Suggestion{fields.first(), QString()});
    }
    return keywords;
}

} // namespace queyu
