#pragma once

#include "BoundedReading.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

// A list of words kept in a text file that the user may edit: the banned words, the stop words,
// the shop lexicon and the user's own dictionary all have this format.
//
// File format: one word a line, in UTF-8, or in GBK as Chinese Windows tools save text (the rule
// of readLineListUtf8OrGbk(): UTF-8 when the bytes are valid UTF-8, else GB18030); lines end at
// LF, CRLF or CR; byte-order marks and white space around a word are dropped. A line whose first
// character is '#' is a comment; blank lines are skipped. Each word is kept in its normal form
// (normalForm()), so "ＸＬ" and "xl" are one word; a word repeated is kept once, in the place it
// first had.
//
// The one matching rule: a word matches a text when it occurs in the text's normal form (as a
// substring: the banned word 最 matches 最新款). The text is normalised by the caller, once, with
// normalForm(); the functions below take it so.
class WordList
{
public:
    WordList() = default;
    // The words given, each normalised; blank ones and repeats left out.
    explicit WordList(const QStringList &words);

    // The distinct words, normalised, in the order they first appear.
    const QStringList &words() const { return m_words; }
    bool isEmpty() const { return m_words.isEmpty(); }

    // Whether normalWord is one of the words (exact, not a substring).
    bool contains(const QString &normalWord) const { return m_set.contains(normalWord); }
    // The first word of the list that occurs in normalText; empty when none does.
    QString firstMatch(QStringView normalText) const;
    bool matches(QStringView normalText) const { return !firstMatch(normalText).isEmpty(); }

    // The words of both lists, this one's first.
    WordList united(const WordList &other) const;

private:
    QStringList m_words;
    QSet<QString> m_set;
};

struct WordListReading
{
    std::optional<WordList> list; // nullopt when the text was refused
    QString error;                // then: what is wrong, naming the line (from 1)
};

// The words of a list file's bytes. Refuses bytes that are neither UTF-8 nor GBK, or hold a NUL,
// naming the first such line. Reads nothing from disk.
WordListReading parseWordList(QByteArrayView bytes);

// What a word list file may hold: far more than the largest dictionary.
inline constexpr ReadLimits kWordListLimits{32 * 1024 * 1024, 64 * 1024, true};

// The words of the list file at path (a file of the program's resources, ":/...", too).
// Refuses a file that cannot be read, naming it, one that passes kWordListLimits (read as
// readBounded() reads) and what parseWordList() refuses.
WordListReading readWordListFile(const QString &path);

// The lists shipped with the program, kept in its resources; their text files are in
// resources/analysis/ and are installed beside the program's data.
enum class ShippedWordList {
    Banned,      // words Chinese advertising law forbids in listings: 最, 第一, 国家级...
    StopWords,   // words that say nothing about the item: 的, 了, 和...
    ShopLexicon, // listing words kept whole when cutting, with their kinds (Lexicon.h): 连衣裙...
    Modifiers // words buyers add to an item name: 推荐, 哪个好, 新款, 包邮... (mining suffixes)
};
WordList shippedWordList(ShippedWordList which);
// The resource path of a shipped list, ":/analysis/....txt".
QString shippedWordListPath(ShippedWordList which);

} // namespace queyu
