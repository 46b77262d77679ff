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

// Builds a listing title from the keywords of table, as a seller writes one of the phrases buyers
// type, whole words of the cut only:
//  - the item's core word first: the hottest root word that the lexicon has as a product word
//    (品类); then the seller's brand before it, the must words (their units kept free);
//  - then, step by step, the keyword whose words not yet in the title bring the most heat of the
//    keywords they cover fully (every word in the title) per unit they add; a keyword goes in
//    whole or not at all, while the title fits the budget;
//  - a word never comes in when no keyword holds it with the core word, when it is banned, holds
//    an avoided word, is a one-character piece (isTitlePiece()), a store word (店铺) or a brand
//    (品牌, TitleRules::brandOf()) the options do not name, when it holds the core word or is held
//    by it (黑枸杞 beside 枸杞), nor beside a word of the title that holds it or that it holds, but
//    for a number or Latin word it takes the place of (iphone15 for 15); of two words that exclude
//    each other (TitleRules) and that no keyword holds both of, the one with more such heat comes
//    in;
//  - for an accessory of a device (TitleRules::isAccessory() of the core word), one brand that
//    buyers type with it may come in (TitleRules::brandOf(): 苹果 with iphone15), that of the
//    hottest brand word, with 适用 before its first word when options.forDevice;
//  - each word placed before the next word of its keyword that the title holds, or at the end;
//    the seller's brand first; must words placed so by their hottest keyword, those no keyword
//    holds last; joined without spaces, but for one between two Latin words or digits.
// Fails, saying why, when the budget is below 1, a must word is also to be avoided, or the must
// words alone do not fit the budget.
TitleBuilding buildTitle(const RootWordTable &table, const TitleOptions &options);

struct TitleCandidates
{
    QList<Title> titles; // the best first; empty with an error
    QString error;
};

// Up to count titles of different words (count at least 1): buildTitle's first, then those that
// take the other side of a choice between words that exclude each other (幼猫 where the first
// has 成猫; an accessory's other device brand), then those whose first step takes the second,
// third... best keyword instead, each as buildTitle goes on; all but the first with more
// coverage first. Fewer when the keywords allow no more.
TitleCandidates buildTitles(const RootWordTable &table, const TitleOptions &options, int count);

// The title of words: every word kept, whatever its length (a title over a budget stays over
// it), each at the place it takes in the hottest keyword holding it (the hottest keyword's words
// first, in its order, then the next keyword's...), words that no keyword holds last in their
// order in words; joined, counted and covered as buildTitle does. A word's heat is
// its root word's (0 when no keyword holds it); its must flag is kept.
Title composeTitle(const RootWordTable &table, QList<TitleWord> words);

// The title of words in their order, joined, counted and covered as buildTitle does; each word's
// heat its root word's, its must flag kept.
Title titleInOrder(const RootWordTable &table, QList<TitleWord> words);

// The words joined as the title builder joins them.
QString joinTitleWords(const QList<TitleWord> &words);
// The share of all heat held by the keywords every word of which occurs in text; 0 when there
// is no heat.
double titleCoverage(const RootWordTable &table, const QString &text);

} // namespace queyu
