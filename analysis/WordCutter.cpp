/*
 * Cuts text into words in one pass from left to right. At each position a mixed lexicon word is
 * tried first, then the character's class decides: ideographs are gathered into a pending run,
 * while anything else first flushes that run through the dictionary cut, so that words come out in
 * text order. Within a run, lexicon words made of ideographs override the dictionary only where
 * its cut would split them.
 */
#include "WordCutter.h"

#include "DictionaryCut.h"

#include <algorithm>

namespace queyu {

namespace {

enum class CharClass {
    Ideograph,      // cut with the dictionary
    OtherIdeograph, // a word of its own
    LetterOrDigit,  // kept with its neighbours of the same class
    Separator,      // white space, punctuation, symbols, controls, lone surrogates
};

struct CharAt
{
    char32_t code = 0;
    qsizetype size = 1; // code units
};

CharAt charAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[at + 1]), 2};
    return {c.unicode(), 1};
}

// The order of the tests matters. The range check comes before the cast because char16_t would
// turn U+14E00 into U+4E00. Han is tested before letters in general because ideographs count as
// letters too, and would otherwise be glued to neighbouring Latin text.
CharClass classOf(char32_t code)
{
    if (code < 0x10000 && isDictionaryIdeograph(char16_t(code)))
        return CharClass::Ideograph;
    // True for U+D800 to U+DFFF; charAt has already joined proper pairs, so only lone surrogates
    // get here.
    if ((code & 0xFFFFF800) == 0xD800)
        return CharClass::Separator;
    if (QChar::script(code) == QChar::Script_Han && QChar::isLetterOrNumber(code))
        return CharClass::OtherIdeograph;
    if (QChar::isLetterOrNumber(code))
        return CharClass::LetterOrDigit;
    return CharClass::Separator;
}

// Whether the character at is part of a run of letters and digits begun before it: a letter or
// digit, a combining mark after one, or a decimal point between two digits.
bool continuesRun(QStringView text, qsizetype at)
{
    const CharAt c = charAt(text, at);
    if (classOf(c.code) == CharClass::LetterOrDigit)
        return true;
    // Looks at the mark alone: a caller must already know that a run comes before it.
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
    const char32_t beforeCode = before.isLowSurrogate() && at > 1 && text[at - 2].isHighSurrogate()
        ? QChar::surrogateToUcs4(text[at - 2], before)
        : before.unicode();
    // With the lexicon word t恤, the text xt恤 gives no edge at 1: x is a letter and t continues its
    // run, so the word is not taken there.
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
        // Each word goes into exactly one trie, because the two are searched differently: one
        // inside ideograph runs, the other at positions of the whole text.
        const bool ideographs = std::all_of(
            word.begin(), word.end(), [](QChar c) { return isDictionaryIdeograph(c.unicode()); });
        (ideographs ? ideographWords : mixedWords).append(word);
    }
    m_ideographBytes = FlatTrie::build(ideographWords);
    m_ideographWords = FlatTrie::over(m_ideographBytes);
    m_ideographWords.indexRoot(); // looked up at every ideograph of every keyword
    m_mixedBytes = FlatTrie::build(mixedWords);
    m_mixed = FlatTrie::over(m_mixedBytes);
    m_mixed.indexRoot(); // looked up at every character
}

void WordCutter::cutIdeographs(QStringView run, QStringList *words) const
{
    // The lexicon's words in the run, leftmost and longest first, none overlapping.
    QList<std::pair<qsizetype, qsizetype>> found; // start, length
    for (qsizetype at = 0; at < run.size();) {
        const qsizetype length = m_ideographWords.longestPrefixWord(run.sliced(at));
        if (length > 0)
            found.append({at, length});
        // Jumping past a match keeps the found words from overlapping; without a match the search
        // moves on by one ideograph, which is one code unit here.
        at += qMax<qsizetype>(length, 1);
    }
    if (found.isEmpty()) {
        dictionaryCut(m_dictionary, run, words);
        return;
    }
    QStringList cut;
    dictionaryCut(m_dictionary, run, &cut);
    QList<qsizetype> boundaries; // where the cut's words end
    qsizetype end = 0;
    // Running sums of the word lengths give the end positions, which holds because the cut's words
    // cover the run without gaps.
    for (const QString &word : std::as_const(cut))
        boundaries.append(end += word.size());
    QList<std::pair<qsizetype, qsizetype>> broken;
    for (const auto &[start, length] : std::as_const(found)) {
        // Only a boundary strictly inside counts. If the cut ends words at 2, 3 and 5, a lexicon
        // word at 1 of length 2 spans 1 to 3 and is broken by the 2; one at 3 of length 2 is not,
        // since 3 and 5 are its own edges.
        const bool cutInside = std::any_of(boundaries.begin(), boundaries.end(),
            [start = start, end = start + length](qsizetype b) { return b > start && b < end; });
        if (cutInside)
            broken.append({start, length});
    }
    if (broken.isEmpty()) {
        words->append(cut);
        return;
    }
    qsizetype at = 0;
    for (const auto &[start, length] : std::as_const(broken)) {
        // In the example above this cuts 0 to 1, the lexicon word takes 1 to 3, and the call after
        // the loop cuts 3 to 5. The piece is empty when a broken word starts the run or directly
        // follows another.
        dictionaryCut(m_dictionary, run.sliced(at, start - at), words);
        words->append(run.sliced(start, length).toString());
        at = start + length;
    }
    dictionaryCut(m_dictionary, run.sliced(at), words);
}

QStringList WordCutter::cut(QStringView text) const
{
    QStringList words;
    qsizetype ideographsStart = -1;
    // Does nothing when no run is pending, so every branch that ends a run can call it freely. It
    // must come before the branch appends its own word, or the words would be out of order.
    const auto flushIdeographs = [&](qsizetype end) {
        if (ideographsStart >= 0)
            cutIdeographs(text.sliced(ideographsStart, end - ideographsStart), &words);
        ideographsStart = -1;
    };
    qsizetype at = 0;
    while (at < text.size()) {
        // Tried before the character is classed, so that a word mixing classes is not split at the
        // change. Both ends must be run edges, and the last unit must not be a high surrogate,
        // which could cut a pair in half.
        const qsizetype lexiconWord = m_mixed.longestPrefixWord(text.sliced(at));
        if (lexiconWord > 0 && atRunEdge(text, at) && atRunEdge(text, at + lexiconWord)
            && !text[at + lexiconWord - 1].isHighSurrogate()) {
            flushIdeographs(at);
            words.append(text.sliced(at, lexiconWord).toString());
            at += lexiconWord;
            continue;
        }
        const CharAt c = charAt(text, at);
        switch (classOf(c.code)) {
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
        case CharClass::LetterOrDigit: {
            flushIdeographs(at);
            qsizetype end = at + c.size;
            // 3.5kg stays whole because the point has a digit on both sides; in 3.kg the run ends
            // at the point, giving 3 and kg.
            while (end < text.size() && continuesRun(text, end))
                end += charAt(text, end).size;
            words.append(text.sliced(at, end - at).toString());
            at = end;
            break;
        }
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
