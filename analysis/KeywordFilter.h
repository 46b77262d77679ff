#pragma once

#include "WordList.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace queyu {

// Which keywords a keyword table shows, from what the user typed into its filter box and
// whether banned words are hidden. Words follow WordList's one matching rule: a word matches a
// keyword when it occurs in the keyword's normal form (normalForm()), so "ＸＬ" and "xl" match
// alike.
//
// The filter text is split at white space (ASCII or full-width) and commas: every plain word
// must occur in the keyword; a word written "-词" must not. A lone "-" is no word. An empty
// filter keeps every keyword.
class KeywordFilter
{
public:
    KeywordFilter() = default;
    // The filter that text describes; banned, when not empty, hides every keyword that holds one
    // of its words.
    explicit KeywordFilter(QStringView text, const WordList &banned = {});

    // Whether the table shows keyword.
    bool accepts(QStringView keyword) const;
    // The same for a keyword already in normal form (normalForm()), as a table that keeps the
    // normal forms of its rows has it.
    bool acceptsNormalForm(QStringView normal) const;
    // Whether the filter keeps every keyword.
    bool isEmpty() const;

    // The words every keyword shown holds, and those none holds, normalised.
    const QStringList &required() const { return m_required; }
    const QStringList &excluded() const { return m_excluded.words(); }

private:
    QStringList m_required;
    WordList m_excluded;
    WordList m_banned;
};

} // namespace queyu
