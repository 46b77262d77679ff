#pragma once

#include "FlatTrie.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace queyu {

// The bytes of the dictionary compiled into the program, generated at build time from Debian's
// python3-jieba by analysis/make_dictionary.py (the generated source defines it).
QByteArrayView builtInDictionaryBytes();

// The word dictionary that keywords are cut with: the words of jieba's dictionary made of the
// ideographs U+4E00..U+9FD5 with their frequencies, and the tables of its unknown-word model (a
// hidden Markov model over the states B, M, E, S: a character begins, continues, ends a word or
// is one), all as log-probabilities.
//
// Layout of the bytes (little-endian; made by make_dictionary.py):
//
//     char     magic[8]            "QYDICT01"
//     quint32  nodes, words
//     double   logTotal            log of the sum of every frequency of the source dictionary
//     quint32  modelChars, 0
//     double   start[4]            B M E S
//     double   transition[4][4]    from, to; -inf where the model has no such step
//     FlatTrie arrays of the words (firstChild, frequency, label), padded to 8 bytes
//     quint16  modelChar[modelChars], sorted, padded to 8 bytes
//     double   emission[modelChars][4]
//
// A dictionary views its bytes: cheap to copy, read-only, safe to share between threads. The
// built-in bytes are part of the program, so the built-in dictionary costs no loading beyond a
// check of its arrays.
class WordDictionary
{
public:
    enum State { B = 0, M = 1, E = 2, S = 3 };
    // The model's score for a character it has not seen.
    static constexpr double kUnseen = -3.14e100;

    // The dictionary over bytes in the layout above, checked so that no lookup can read outside
    // them; nullopt and *error saying what is wrong otherwise. The bytes must outlive it.
    static std::optional<WordDictionary> fromBytes(QByteArrayView bytes, QString *error);
    // The built-in dictionary, checked the first time it is asked for. The tests check it; should
    // it still be unusable, the result is an empty dictionary (every ideograph then goes to the
    // model, which is empty too).
    static WordDictionary builtIn();

    const FlatTrie &words() const { return m_words; }
    quint32 wordCount() const { return m_wordCount; }
    double logTotal() const { return m_logTotal; }
    qsizetype sizeInBytes() const { return m_bytes.size(); }

    double startScore(State state) const;
    double transitionScore(State from, State to) const;
    // The place of character c in the model's tables, for emissionScore(); -1 when it has none.
    qsizetype modelIndex(char16_t c) const;
    // The score of state emitting the character at modelIndex (kUnseen for -1).
    double emissionScore(State state, qsizetype modelIndex) const;

private:
    double readDouble(qsizetype offset) const;

    QByteArrayView m_bytes;
    FlatTrie m_words;
    quint32 m_wordCount = 0;
    double m_logTotal = 0;
    quint32 m_modelChars = 0;
    qsizetype m_modelCharOffset = 0;
    qsizetype m_emissionOffset = 0;
};

} // namespace queyu
