#pragma once

#include "RootWords.h"
#include "TitleBuilder.h"
#include "TitleRules.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace queyu {

// Which root words of a table a title may be built of (buildTitle()'s rules): the core word,
// the words no keyword may bring (blocked), the one device brand of an accessory and the sides
// chosen of words that exclude each other. Reads the table and the options it is made with,
// which must outlive it.
class TitleWordChoice
{
public:
    // leftOut: words kept out besides those the options keep out (another side's candidates).
    TitleWordChoice(const RootWordTable &table, const TitleOptions &options,
        const TitleRules &rules, const QStringList &leftOut = {});

    // Each keyword's words, as places in table.roots.
    const QList<QList<int>> &keywords() const { return m_keywords; }
    // Whether no keyword may bring the root word at place word in.
    bool blocked(int word) const { return m_blocked[word]; }
    // The core word's place; -1 when the keywords hold no product word.
    int core() const { return m_core; }
    // The seller's brand and the must words but it, in normal form.
    const QString &brand() const { return m_brand; }
    const QStringList &must() const { return m_must; }
    bool named(const QString &word) const { return word == m_brand || m_must.contains(word); }
    // The one brand an accessory's title may carry (TitleRules::brandOf()); empty when none.
    const QString &deviceBrand() const { return m_deviceBrand; }
    // The brand word stands for (TitleRules::brandOf()); empty when it is none.
    QString brandOf(const QString &word) const;
    // The words kept over others they exclude (of two sides, or an accessory's device brand
    // over the other brands), in the order chosen: hottest first.
    const QStringList &choices() const { return m_choices; }

private:
    void findCore();
    void blockWords();
    void chooseSides();
    QList<double> eligibleHeat() const;
    bool conflict(int a, int b) const;
    QString brandOf(int word) const;

    const RootWordTable &m_table;
    const TitleOptions &m_options;
    const TitleRules &m_rules;
    QString m_brand;
    QStringList m_must;
    QStringList m_leftOut;
    QList<QList<int>> m_keywords;
    QList<bool> m_blocked;
    int m_core = -1;
    bool m_accessory = false;
    QString m_deviceBrand;
    QStringList m_choices;
    QSet<std::pair<int, int>> m_joined; // pairs of grouped words a keyword holds, smaller first
};

} // namespace queyu
