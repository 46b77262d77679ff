#pragma once

#include "RootWords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

// The length of text as the marketplace counts a title's length, in GBK bytes: an ASCII
// character counts 1, every other character 2 (a Han character, a full-width sign, and also a
// character outside GBK). A title may have 60.
int titleUnits(QStringView text);

inline constexpr int kDefaultTitleBudget = 60;

struct TitleOptions
{
    int budget = kDefaultTitleBudget; // the most units the title may take, at least 1
    QStringList must; // words that must be in the title, in this order where no keyword places them
    // Words that must not be: a root word is left out when one of them occurs in it. Root words
    // flagged as banned are left out as well; a must word is used even when banned.
    QStringList avoid;
    // The seller's own brand: first in the title, and no other brand beside it but a must word.
    // Empty: none.
    QString brand;
    // For an accessory of a device (手机壳, 充电器...), 适用 before the device brand the title
    // carries.
    bool forDevice = false;
};

struct TitleWord
{
    QString word;    // in normal form
    double heat = 0; // the root word's heat; 0 for a must word that no keyword holds
    bool must = false;
};

struct Title
{
    QString text;
    int units = 0;
    // The share of all heat held by the keywords every word of which occurs in the title; 0 when
    // there is no heat.
    double coverage = 0;
    QList<TitleWord> words; // in the title's order
};

struct TitleBuilding
{
    std::optional<Title> title;
    QString error; // when there is no title: why
};

// Builds a listing title from the root words of table:
//  - the must words first; then, greedily, the root words with the most heat per unit (ties by
//    the word), each taken when the title still fits the budget with it, none twice and none
//    that a word already taken holds (枸杞 after 枸杞子); root words that an avoided word occurs
//    in, or that are flagged banned, are left out;
//  - in order: each word at the place it takes in the hottest keyword that holds it (the words of
//    the hottest keyword first, in that keyword's order, then those of the next keyword not yet
//    placed...), must words that no keyword holds last;
//  - joined without spaces, but for one space between two words where the first ends and the
//    second starts with a Latin letter or a digit.
// Fails, saying why, when the budget is below 1, a must word is also to be avoided, or the must
// words alone do not fit the budget.
TitleBuilding buildTitle(const RootWordTable &table, const TitleOptions &options);

struct TitleCandidates
{
    QList<Title> titles; // the best first; empty with an error
    QString error;
};

// Up to count different titles (count at least 1), the best first.
TitleCandidates buildTitles(const RootWordTable &table, const TitleOptions &options, int count);

// The title of words as buildTitle would write it: every word kept, whatever its length (a title
// over a budget stays over it), each placed as buildTitle places it, words that no keyword holds
// last in their order in words; joined, counted and covered as buildTitle does. A word's heat is
// its root word's (0 when no keyword holds it); its must flag is kept.
Title composeTitle(const RootWordTable &table, QList<TitleWord> words);

} // namespace queyu
