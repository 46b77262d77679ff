#pragma once

#include "RootWords.h"
#include "TitleBuilder.h"
#include "TitleRules.h"
#include "TitleWordChoice.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace queyu {

// The title builder's insides (buildTitles() is its contract): the words that may come in
// (TitleWordChoice), then titles grown keyword by keyword. Reads the table and the options it is
// made with, which must outlive it; the options are valid (checked by buildTitles()).
class TitleSearch
{
public:
    // leftOut: words kept out besides those the options keep out (another side's candidates).
    TitleSearch(const RootWordTable &table, const TitleOptions &options, const TitleRules &rules,
        const QStringList &leftOut = {});

    // The words kept over others they exclude, hottest first (TitleWordChoice::choices()).
    const QStringList &choices() const { return m_choice.choices(); }

    // The title whose first step takes the keyword ranked firstRank (0: the best, as every
    // later step takes); nullopt when there is no keyword of that rank.
    std::optional<Title> grow(int firstRank) const;

private:
    struct Word
    {
        const RootWord *root = nullptr;
        int units = 0;
        quint64 key = 0;      // its share of a set of words' key (the keys of a set xored)
        bool blocked = false; // never brought in by a keyword
        bool latin = false;   // letters and digits only: a longer word may take its place
    };
    struct State;

    bool step(State &state, int rank) const;
    void place(State &state, const QList<int> &keyword, const QList<int> &added) const;
    int unitsOf(const State &state) const;
    Title finish(State state) const;

    const RootWordTable &m_table;
    const TitleOptions &m_options;
    TitleWordChoice m_choice;
    QString m_brand;       // the seller's, in normal form
    QStringList m_must;    // in normal form, without the brand
    int m_core = -1;       // in m_words; -1: no product word
    QString m_deviceBrand; // the one brand an accessory's title may carry
    QList<Word> m_words;   // as table.roots
};

} // namespace queyu
