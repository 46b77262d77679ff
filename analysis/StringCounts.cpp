/*
 * Tallies runs of up to seven characters in the text it is fed, each run held as a fixed-size key
 * of two integers instead of a string. Text goes in through add(), and a lookup packs its text the
 * same way to reach the same key. After each piece, add() thins the table if the piece has pushed
 * it over its bound.
 */
#include "StringCounts.h"

#include <algorithm>

namespace queyu {

PackedString PackedString::of(QStringView text)
{
    PackedString packed;
    for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), StringCounts::kLongest); ++i) {
        const quint64 unit = text[i].unicode();
        // Character 5 goes to bits 16 to 31 of tail, where at(5) finds it again by 16 * (5 % 4).
        if (i < 4)
            packed.head |= unit << (16 * i);
        else
            packed.tail |= unit << (16 * (i - 4));
    }
    return packed;
}

char16_t PackedString::at(int i) const
{
    return char16_t(((i < 4 ? head : tail) >> (16 * (i % 4))) & 0xFFFF);
}

int PackedString::length() const
{
    int length = 0;
    while (length < StringCounts::kLongest && at(length) != 0)
        ++length;
    return length;
}

QString PackedString::text() const
{
    QString text;
    for (int i = 0; i < length(); ++i)
        text.append(QChar(at(i)));
    return text;
}

StringCounts::StringCounts(qsizetype maxStrings)
    : m_maxStrings(std::max<qsizetype>(maxStrings, qsizetype(1) << 16))
{ }

void StringCounts::add(QStringView piece, qsizetype keyword)
{
    m_characters += double(piece.size());
    for (qsizetype start = 0; start < piece.size(); ++start) {
        const qsizetype longest = std::min<qsizetype>(kLongest, piece.size() - start);
        for (qsizetype length = 1; length <= longest; ++length) {
            Count &count = m_counts[PackedString::of(piece.sliced(start, length))];
            ++count.occurrences;
            // Comparing with the last keyword alone is enough because keywords come in ascending
            // order: abab in one keyword gives ab two occurrences but one keyword.
            if (count.lastKeyword != keyword) {
                count.lastKeyword = keyword;
                ++count.keywords;
            }
        }
    }
    if (m_counts.size() <= m_maxStrings)
        return;
    // Single characters are fewer than a third of the room, so this ends.
    while (m_counts.size() > m_maxStrings / 4 * 3) {
        m_counts.removeIf([this](const QHash<PackedString, Count>::iterator &it) {
            return it.key().at(1) != 0 && it->occurrences <= m_dropBelow;
        });
        // The raised threshold is kept for later calls, so the next thinning starts from it and
        // not from 1.
        ++m_dropBelow;
    }
}

} // namespace queyu
