#pragma once

#include "Lexicon.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace queyu {

struct TitleRulesReading;

// What titles hold besides words: the groups of words that exclude each other (女 and 男, two
// materials, two seasons) and the product words of accessories for a device (手机壳, 充电器),
// whose titles may carry a device's brand.
//
// File format (resources/analysis/title-rules.txt): a line [互斥] starts the groups, one a line,
// words separated by white space; a line [配件] starts the accessories, one word a line; a line
// [品牌系列] starts the brands' product lines, a brand and its lines a line. '#'
// starts a comment line; words are kept in normal form; UTF-8 or GBK as word lists are.
class TitleRules
{
public:
    TitleRules() = default;

    // Whether normalA and normalB are two words of one group.
    bool exclusive(const QString &normalA, const QString &normalB) const;
    // Whether normalWord is in a group.
    bool grouped(const QString &normalWord) const { return m_groups.contains(normalWord); }
    // Whether normalWord is an accessory's product word, or ends with one (iphone手机壳).
    bool isAccessory(const QString &normalWord) const;
    // The brand a word of the title stands for, in normal form: the first word of its [品牌系列]
    // line (苹果 for iphone15, 华为 for mate60), or the word itself for another brand of the
    // lexicon; empty when it is no brand. A word is a brand when kinds says so, or when it is a
    // Latin model whose letters before its first digit are a brand of the shipped lexicon.
    QString brandOf(const QString &normalWord, WordKinds kinds) const;

private:
    friend TitleRulesReading parseTitleRules(QByteArrayView bytes);
    QHash<QString, QList<int>> m_groups; // a word's groups, each as its line's number
    QSet<QString> m_accessories;
    QHash<QString, QString> m_lines; // a product line's name: its brand
};

struct TitleRulesReading
{
    std::optional<TitleRules> rules;
    QString error; // then: what is wrong, naming the line
};

// The rules of a title-rules file's bytes; refuses what parseWordList() refuses, a heading of
// another name and words before the first heading. Reads nothing from disk.
TitleRulesReading parseTitleRules(QByteArrayView bytes);

// The rules shipped with the program, read once.
const TitleRules &shippedTitleRules();

// Whether a word of the cut is a piece no seller reads as a word: one ideograph that the
// lexicon (kinds) does not know, left over where the cutter found no word (焖 and 印 of brand
// names it does not know, 不 of 不油腻).
bool isTitlePiece(const QString &normalWord, WordKinds kinds);

} // namespace queyu
