/*
 * Supplies the built-in expansion sets by exact name and, for a name that matches none, suggests a
 * close one by prefix or edit distance.
 */
#include "ExpansionSet.h"

#include <QList>

#include <algorithm>

namespace queyu {

// Both ends are included, so '0' to '9' gives ten strings.
static QStringList charRange(char first, char last)
{
    QStringList list;
    for (char c = first; c <= last; ++c)
        list.append(QString(QLatin1Char(c)));
    return list;
}

// The names builtinExpansionSet() knows.
static const char16_t *const kSetNames[] = {u"letters", u"digits"};

// The fewest insertions, deletions and substitutions of one character that make a into b.
static qsizetype editDistance(QStringView a, QStringView b)
{
    QList<qsizetype> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // One row serves the whole table, so the value up and to the left is saved before it is
        // overwritten.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

QString expansionSetNameLike(QStringView text)
{
    const QString folded = text.toString().toCaseFolded();
    for (const char16_t *name : kSetNames) {
        const QStringView known(name);
        // Compares the text as typed: "Digits" is not exact and still gets the hint "digits".
        if (text == known)
            return {};
        // "dig" is three edits from "digits" and passes only as a prefix.
        if ((folded.size() >= 3 && known.startsWith(folded)) || editDistance(folded, known) <= 2)
            return known.toString();
    }
    return {};
}

// Case matters here; a set added here also needs its name in kSetNames to be suggested.
std::optional<QStringList> builtinExpansionSet(QStringView name)
{
    if (name == u"letters")
        return charRange('a', 'z');
    if (name == u"digits")
        return charRange('0', '9');
    return std::nullopt;
}

} // namespace queyu
