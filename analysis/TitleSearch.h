#pragma once

#include "RootWords.h"
#include "TitleBuilder.h"
#include "TitleRules.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace queyu {

// The title builder's insides (buildTitles() is its contract): which words may come in, found
// once, then titles grown keyword by keyword. Reads the table and the options it is made with,
// which must outlive it; the options are valid (checked by buildTitles()).
class TitleSearch
{
public:
    // leftOut: words kept out besides those the options keep out (another side's candidates).
    TitleSearch(const RootWordTable &table, const TitleOptions &options, const TitleRules &rules,
        const QStringList &leftOut = {});

    // The words kept over others they exclude (of two sides, or an accessory's device brand
    // over the other brands), in the order chosen: hottest first.
    const QStringList &choices() const { return m_choices; }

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
    struct Keyword
    {
        QList<int> words; // as places in m_words
    };
    struct State;

    void findCore();
    void blockWords();
    void chooseSides();
    QList<double> eligibleHeat() const;
    bool conflict(int a, int b) const;
    bool named(const QString &word) const;
    bool step(State &state, int rank) const;
    void place(State &state, const Keyword &keyword, const QList<int> &added) const;
    int unitsOf(const State &state) const;
    Title finish(State state) const;

    const RootWordTable &m_table;
    const TitleOptions &m_options;
    const TitleRules &m_rules;
    QString m_brand;           // the seller's, in normal form
    QStringList m_must;        // in normal form, without the brand
    QList<Word> m_words;       // as table.roots
    QList<Keyword> m_keywords; // as table.keywords
    int m_core = -1;           // in m_words; -1: no product word
    bool m_accessory = false;
    QString m_deviceBrand;              // the one brand an accessory's title may carry
    QSet<std::pair<int, int>> m_joined; // pairs of grouped words a keyword holds, smaller first
    QStringList m_leftOut;
    QStringList m_choices;
};

} // namespace queyu
