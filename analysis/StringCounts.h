#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace queyu {

// A string of at most StringCounts::kLongest characters of the Basic Multilingual Plane, none of
// them U+0000, packed into two words, 16 bits a character: the length is where they stop.
struct PackedString
{
    quint64 head = 0; // characters 0 to 3
    quint64 tail = 0; // characters 4 to 6

    bool operator==(const PackedString &) const = default;

    // text must hold no more than kLongest characters and no U+0000.
    static PackedString of(QStringView text);
    char16_t at(int i) const;
    int length() const;
    QString text() const;
};

inline size_t qHash(const PackedString &packed, size_t seed = 0)
{
    return qHashMulti(seed, packed.head, packed.tail);
}

// How often each string of 1 to kLongest characters occurs in pieces of text, and in how many
// distinct keywords, within a bound on the strings kept: past maxStrings, the rarest strings of
// two or more characters are dropped (and counted from nothing should they come again) until a
// quarter of the room is free. Single characters are never dropped.
class StringCounts
{
public:
    static constexpr int kLongest = 7;

    struct Count
    {
        quint32 occurrences = 0;
        quint32 keywords = 0;
        qsizetype lastKeyword = -1; // the last keyword counted, to count each keyword once
    };

    // maxStrings below 65 536 counts as 65 536 (room for every single character and as many
    // strings again).
    explicit StringCounts(qsizetype maxStrings);

    // Counts every string of piece (characters of the Basic Multilingual Plane, none U+0000)
    // that is kLongest characters long or shorter, as a piece of the keyword numbered keyword;
    // the keywords must come in ascending order.
    void add(QStringView piece, qsizetype keyword);

    // The count of text; none when it was never counted or was dropped.
    Count count(QStringView text) const { return m_counts.value(PackedString::of(text)); }
    // The characters of every piece added.
    double characters() const { return m_characters; }
    const QHash<PackedString, Count> &counts() const { return m_counts; }

private:
    QHash<PackedString, Count> m_counts;
    qsizetype m_maxStrings;
    double m_characters = 0;
    quint32 m_dropBelow = 1; // strings counted no more times than this are dropped next
};

} // namespace queyu
