#pragma once

#include "Suggestion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <deque>

namespace queyu {

// A string of an entry of "result" that is decoded after the scan (JsonReading.h): where it
// stands in the text, and what the scan found out about it. Offsets from the text's start, so
// that they stay right when the text moves or is cut down behind it.
struct DeferredString
{
    quint32 begin = 0;
    quint32 end = 0;
    quint32 units = 0;
    bool hasEscape = false;
};

// An entry of "result" whose strings are decoded after the scan: its keyword, and its count as a
// string's text, as a number's text, or none.
struct DeferredEntry
{
    enum class Count : quint8 { None, String, Number };
    DeferredString keyword;
    DeferredString count; // String: the text between the quotes; Number: the number as written
    Count countKind = Count::None;
};

// The suggestions of a large reply, checked by the scan but kept in the reply's own UTF-8 bytes
// until they are asked for: each is made when it is needed, exactly as scanJsonReading makes it.
// An 8 MiB reply's keywords take twice the room in UTF-16 that they take here, so a receiver that
// handles them a few at a time and keeps none holds the text and one slice, never every keyword.
// Made by scanJsonReadingPending; safe to read from several threads.
class PendingSuggestions
{
public:
    PendingSuggestions(QByteArray text, std::deque<DeferredEntry> entries)
        : m_text(std::move(text))
        , m_entries(std::move(entries))
    { }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    Suggestion at(qsizetype index) const;
    // The count of suggestion index, as at(index) makes it, without its keyword.
    QString count(qsizetype index) const;
    // The UTF-8 of the keyword at index as it stands in the text, when it has no escape: a view
    // of the text, valid while this lives, byte for byte at(index).keyword's UTF-8. A null view
    // for a keyword with an escape.
    QByteArrayView keywordUtf8(qsizetype index) const;
    // The most bytes the UTF-8 of the keyword at index takes: its bytes in the text, which an
    // escape never stands for more of. escapedKeywordsUtf8Room() is the sum over the keywords
    // with an escape, those that keywordUtf8() gives no view of.
    qsizetype keywordUtf8Room(qsizetype index) const;
    qsizetype escapedKeywordsUtf8Room() const;
    // Writes the UTF-8 of the keyword at index at out, which has keywordUtf8Room(index) bytes,
    // and returns the end of what it wrote: byte for byte what QStringEncoder makes of
    // at(index).keyword, as the outputs write it (a lone surrogate as U+FFFD, where
    // QString::toUtf8 writes a '?'); copied straight from the text when it has no escape.
    char *writeKeywordUtf8(qsizetype index, char *out) const;
    // Every suggestion, in order.
    SuggestionList all() const;

private:
    QByteArray m_text;
    std::deque<DeferredEntry> m_entries;
};

} // namespace queyu
