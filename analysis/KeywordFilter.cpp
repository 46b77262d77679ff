/*
 * Splits the filter text into required and excluded words once, then tests each keyword by
 * substring search, with both sides in normal form.
 */
#include "KeywordFilter.h"

#include "NormalForm.h"

#include <QRegularExpression>

namespace queyu {

KeywordFilter::KeywordFilter(QStringView text, const WordList &banned)
    : m_banned(banned)
{
    // The normal form turns full-width blanks and commas into ASCII ones.
    static const QRegularExpression separators(QStringLiteral("[\\s,，、]+"));
    QStringList excluded;
    for (const QString &word : normalForm(text).split(separators, Qt::SkipEmptyParts)) {
        // The text is already normalised, so a full-width hyphen excludes a word just as an ASCII
        // one does.
        if (word.startsWith(u'-')) {
            if (word.size() > 1)
                excluded.append(word.mid(1));
        } else if (!m_required.contains(word)) {
            m_required.append(word);
        }
    }
    m_excluded = WordList(excluded);
}

bool KeywordFilter::accepts(QStringView keyword) const
{
    // An empty filter answers before the keyword is normalised, which spares that work for each
    // row.
    return isEmpty() || acceptsNormalForm(normalForm(keyword));
}

bool KeywordFilter::acceptsNormalForm(QStringView normal) const
{
    for (const QString &word : m_required) {
        if (!normal.contains(word))
            return false;
    }
    // One excluded or banned word is enough to hide a keyword that holds all the required ones.
    return !m_excluded.matches(normal) && !m_banned.matches(normal);
}

bool KeywordFilter::isEmpty() const
{
    return m_required.isEmpty() && m_excluded.isEmpty() && m_banned.isEmpty();
}

} // namespace queyu
