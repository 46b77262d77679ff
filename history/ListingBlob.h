#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace queyu {

// How the history keeps the keywords of one answer: one blob, in the answer's order, each
// keyword as its text's id (HistoryTexts) and the count the service gave it.
//
// Each keyword is 8 bytes of text id (little-endian; the ids are hashes spread over the whole
// range, so a shorter form would not save) followed by its count as one varint (7 bits a byte,
// lowest first, the high bit set on every byte but the last) tagged in its lowest bit:
//   0        no count
//   2n + 1   the count is the decimal number n as written by QString::number (digits only,
//            no leading zero, at most 18 digits), the usual case, in 1 to 4 bytes
//   2n + 2   the count is the n bytes of UTF-8 that follow, kept as given
// An empty listing is an empty blob. The format is part of the file format: it never changes.

// Builds a listing, one keyword after another.
class ListingEncoder
{
public:
    // Appends a keyword: its text's id, and its count as the service gave it (null or empty
    // when it gave none; a lone surrogate is kept as U+FFFD).
    void append(qint64 textId, const QString &count);
    // Makes room for keywords more whose counts are numbers of up to 6 digits, so that a large
    // listing grows once.
    void reserve(qsizetype keywords);
    qsizetype size() const { return m_size; }
    const QByteArray &bytes() const { return m_bytes; }
    void clear();

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// Reads a listing, one keyword after another. Reads any bytes without harm: bytes that are not
// a listing (cut short, a varint of more than 10 bytes, a text longer than what is left) end the
// reading with isDamaged() set. The bytes must outlive the decoder.
class ListingDecoder
{
public:
    explicit ListingDecoder(QByteArrayView bytes)
        : m_bytes(bytes)
    { }

    // Moves to the next keyword; false at the end of the listing or at damage.
    bool next();
    // The current keyword's text id and count (a null QString when it has none); only after
    // next() returned true. count() makes a QString; callers that only need ids skip it.
    qint64 textId() const { return m_textId; }
    QString count() const;
    // The place of the current keyword in the answer, from 1.
    int position() const { return m_position; }
    bool isDamaged() const { return m_damaged; }

private:
    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
    qint64 m_textId = 0;
    quint64 m_tag = 0;
    QByteArrayView m_countText;
    int m_position = 0;
    bool m_damaged = false;
};

} // namespace queyu
