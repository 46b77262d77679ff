/*
 * Cuts a normalised keyword in one pass from left to right. The constructors split the lexicon
 * into two tries, one of words made only of dictionary ideographs and one of the rest. At each
 * place cut() first asks the second trie for a word; failing that, it adds the ideograph to a
 * pending run, takes a whole unit of letters and digits, or ends the run at a separator. A
 * finished run goes to dictionaryCut() with the first trie.
 */
#include "WordCutter.h"

#include "DictionaryCut.h"
#include "ListingUnits.h"

#include <algorithm>

namespace queyu {

namespace {

// Whether the character at is part of a run of letters and digits begun before it: a letter or
// digit, a combining mark after one, or a decimal point between two digits.
bool continuesRun(QStringView text, qsizetype at)
{
    const CharAt c = charAt(text, at);
    if (classOf(c.code) == CharClass::LetterOrDigit)
        return true;
    // The character before the mark is not looked at here: atRunEdge() asks only after finding a
    // letter or digit there.
    if (QChar::isMark(c.code))
        return true;
    return c.code == u'.' && at > 0 && text[at - 1].isDigit() && at + 1 < text.size()
        && text[at + 1].isDigit();
}

// Whether a word may start or end at position at without cutting a run of letters and digits.
bool atRunEdge(QStringView text, qsizetype at)
{
    if (at == 0 || at >= text.size())
        return true;
    const QChar before = text[at - 1];
    // A character stored as a surrogate pair is put together again, so that it is classed whole
    // and not by its second half.
    const char32_t beforeCode = before.isLowSurrogate() && at > 1 && text[at - 2].isHighSurrogate()
        ? QChar::surrogateToUcs4(text[at - 2], before)
        : before.unicode();
    // With 双11 in the lexicon and the text 双112, the place after 双11 has a digit on both sides, so
    // it is no edge and 双11 is not taken.
    return classOf(beforeCode) != CharClass::LetterOrDigit || !continuesRun(text, at);
}

} // namespace

WordCutter::WordCutter(const WordDictionary &dictionary)
    : m_dictionary(dictionary)
{ }

WordCutter::WordCutter(const WordDictionary &dictionary, const WordList &lexicon)
    : m_dictionary(dictionary)
{
    QStringList ideographWords;
    QStringList mixedWords;
    for (const QString &word : lexicon.words()) {
        // Tested by UTF-16 unit: 连衣裙 goes to the ideograph trie and t恤 to the mixed one.
        const bool ideographs = std::all_of(
            word.begin(), word.end(), [](QChar c) { return isDictionaryIdeograph(c.unicode()); });
        (ideographs ? ideographWords : mixedWords).append(word);
    }
    // Each trie only views its bytes, so these go into their member before over() is called on
    // them.
    m_ideographBytes = FlatTrie::build(ideographWords);
    m_ideographWords = FlatTrie::over(m_ideographBytes);
    m_ideographWords.indexRoot(); // looked up at every ideograph of every keyword
    m_mixedBytes = FlatTrie::build(mixedWords);
    m_mixed = FlatTrie::over(m_mixedBytes);
    m_mixed.indexRoot(); // looked up at every character
}

WordCutter::WordCutter(const WordDictionary &dictionary, const Lexicon &lexicon)
    : WordCutter(dictionary, lexicon.words())
{
    m_kinds = lexicon;
}

void WordCutter::cutIdeographs(QStringView run, QStringList *words, qint64 *steps) const
{
    dictionaryCut(m_dictionary, m_ideographWords, run, words, steps);
}

QStringList WordCutter::cut(QStringView text, qint64 *steps) const
{
    QStringList words;
    qsizetype ideographsStart = -1;
    // Called before any other word is appended, or the words would come out of order. Without a
    // pending run it does nothing.
    const auto flushIdeographs = [&](qsizetype end) {
        if (ideographsStart >= 0)
            cutIdeographs(text.sliced(ideographsStart, end - ideographsStart), &words, steps);
        ideographsStart = -1;
    };
    qsizetype at = 0;
    while (at < text.size()) {
        const CharAt c = charAt(text, at);
        const CharClass charClass = classOf(c.code);
        const qsizetype unit
            = charClass == CharClass::LetterOrDigit ? listingUnitLength(text, at) : 0;
        const qsizetype lexiconWord
            = m_mixed.longestPrefixWord(text.sliced(at, qMin(text.size() - at, kLongestWord)));
        if (steps)
            *steps += 1 + unit;
        // A tie with the unit goes to the lexicon word. Only the longest match is tried: when it
        // is refused, no shorter lexicon word is looked for here, and the character is handled by
        // its class.
        if (lexiconWord > 0 && lexiconWord >= unit && atRunEdge(text, at)
            && atRunEdge(text, at + lexiconWord) && !text[at + lexiconWord - 1].isHighSurrogate()) {
            flushIdeographs(at);
            words.append(text.sliced(at, lexiconWord).toString());
            at += lexiconWord;
            continue;
        }
        switch (charClass) {
        case CharClass::Ideograph:
            if (ideographsStart < 0)
                ideographsStart = at;
            at += c.size;
            break;
        case CharClass::OtherIdeograph:
            flushIdeographs(at);
            words.append(text.sliced(at, c.size).toString());
            at += c.size;
            break;
        // The loop advances by unit here, so it needs listingUnitLength() to give at least 1 for a
        // letter or digit.
        case CharClass::LetterOrDigit:
            flushIdeographs(at);
            words.append(text.sliced(at, unit).toString());
            at += unit;
            break;
        case CharClass::Separator:
            flushIdeographs(at);
            at += c.size;
            break;
        }
    }
    // A run that reaches the end of the text has no later character to flush it.
    flushIdeographs(text.size());
    return words;
}

} // namespace queyu
