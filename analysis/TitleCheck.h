#pragma once

#include "RootWords.h"
#include "TitleBuilder.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// One word out of a title and one in, or one in alone (out empty) where the budget has room.
struct TitleSwap
{
    QString out;
    QString in;
    double coverage = 0; // the title's coverage after the swap
};

// What a title holds, read against a run's keywords.
struct TitleCheck
{
    int units = 0;
    QStringList words;       // the title's words as the cutter cuts it, in order
    QStringList banned;      // the banned words it holds
    QStringList repeated;    // words it holds twice, or inside another of its words
    QStringList pieces;      // one-character words no seller reads as a word (焖, 印)
    QStringList rivalBrands; // brands beside the seller's own, named nowhere in the options
    QStringList storeWords;  // 官方, 旗舰店... not named in the options
    double coverage = 0;     // as Title::coverage
    // The hottest keywords it does not cover, as places in RootWordTable::keywords, hottest
    // first, at most kMissedKeywords.
    QList<qsizetype> missed;
    // The swap that gains most coverage within options.budget; none when nothing gains.
    std::optional<TitleSwap> swap;
};

inline constexpr int kMissedKeywords = 5;

// Reads title (any text; it is put in normal form) against table's keywords: cut with cutter,
// words of banned flagged, stop words never taken for pieces, brands and store words by the
// cutter's lexicon kinds (a product word that is a brand too, 苹果, is a brand beside another
// product word only; an accessory's title may hold one device brand). The seller's brand, the
// must words and the budget come from options. The swap takes a word out (none, when the budget
// has room) and puts one of the hottest root words in, none banned, a piece, a store word, a
// brand not named, one the title holds or that holds a word of it, nor one that excludes a word
// of it that no keyword holds with it.
TitleCheck checkTitle(const RootWordTable &table, const WordCutter &cutter,
    const WordList &stopWords, const WordList &banned, const QString &title,
    const TitleOptions &options);

} // namespace queyu
