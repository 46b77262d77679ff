/*
 * Gives typed access to a dictionary held as one block of bytes, without copying it. Loading
 * derives the offset of each table from the counts in the header, checks them against the size of
 * the block, and checks the trie's child ranges before the trie is set up. The score methods then
 * compute an offset and read a double from it, and fall back to kUnseen when there is no data.
 */
#include "WordDictionary.h"

#include <QtEndian>

#include <cstring>

namespace queyu {

namespace {

constexpr char kMagic[8] = {'Q', 'Y', 'D', 'I', 'C', 'T', '0', '1'};
constexpr qsizetype kHeaderSize = 8 + 4 + 4 + 8 + 4 + 4;
constexpr qsizetype kStartOffset = kHeaderSize;
constexpr qsizetype kTransitionOffset = kStartOffset + 4 * 8;
constexpr qsizetype kTablesOffset = kTransitionOffset + 16 * 8;

// Rounds up to a multiple of 8: 6 becomes 8, and 8 stays 8.
qsizetype padded(qsizetype size)
{
    return (size + 7) / 8 * 8;
}

quint32 readU32(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

} // namespace

std::optional<WordDictionary> WordDictionary::fromBytes(QByteArrayView bytes, QString *error)
{
    const auto fail = [&](const QString &why) {
        *error = QStringLiteral("the word dictionary is damaged: %1").arg(why);
        return std::nullopt;
    };
    // The size is tested first: it covers the header and the fixed tables, so the reads below stay
    // inside the block.
    if (bytes.size() < kTablesOffset || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail(QStringLiteral("it does not start as one"));
    WordDictionary d;
    d.m_bytes = bytes;
    const quint32 nodes = readU32(bytes, 8);
    d.m_wordCount = readU32(bytes, 12);
    d.m_logTotal = d.readDouble(16);
    d.m_modelChars = readU32(bytes, 24);
    // With 3 nodes and 2 model characters the frequencies start at 208, the labels at 220, the
    // model characters at 228 and the emissions at 236, so the size must be exactly 300. The
    // counts are widened before multiplying, so that a large one does not wrap in 32 bits.
    const qsizetype frequencyOffset = kTablesOffset + 4 * (qsizetype(nodes) + 1);
    const qsizetype labelOffset = frequencyOffset + 4 * qsizetype(nodes);
    d.m_modelCharOffset = labelOffset + padded(2 * qsizetype(nodes));
    d.m_emissionOffset = d.m_modelCharOffset + padded(2 * qsizetype(d.m_modelChars));
    if (nodes == 0 || d.m_emissionOffset + 32 * qsizetype(d.m_modelChars) != bytes.size())
        return fail(QStringLiteral("its size does not match its tables"));
    // Every child range must lie within the nodes and follow the one before it.
    quint32 previous = 1;
    // There is one entry more than there are nodes, hence <=; the last closes the final range. For
    // 3 nodes, 1, 3, 3, 3 passes, while 1, 3, 2, 3 fails at node 2.
    for (quint32 n = 0; n <= nodes; ++n) {
        const quint32 first = readU32(bytes, kTablesOffset + 4 * qsizetype(n));
        if (first < previous || first > nodes)
            return fail(QStringLiteral("node %1 points outside the trie").arg(n));
        previous = first;
    }
    if (previous != nodes)
        return fail(QStringLiteral("the trie does not end where it should"));
    d.m_words = FlatTrie(bytes.data() + kTablesOffset, bytes.data() + frequencyOffset,
        bytes.data() + labelOffset, nodes);
    // The root has a child for most ideographs: a table finds them without a search.
    d.m_words.indexRoot();
    return d;
}

WordDictionary WordDictionary::builtIn()
{
    // Checked once for the process; the dictionary itself is the program's constant data.
    static const WordDictionary checked = [] {
        QString error;
        // A failure drops the message and leaves a default dictionary, whose empty m_bytes the
        // score methods test for.
        return fromBytes(builtInDictionaryBytes(), &error).value_or(WordDictionary());
    }();
    return checked;
}

// Copies the bits rather than casting the pointer, as the emission table need not start at a
// multiple of 8. The caller must keep offset within the block.
double WordDictionary::readDouble(qsizetype offset) const
{
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes.data() + offset);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double WordDictionary::startScore(State state) const
{
    if (m_bytes.isEmpty())
        return kUnseen;
    return readDouble(kStartOffset + 8 * state);
}

double WordDictionary::transitionScore(State from, State to) const
{
    if (m_bytes.isEmpty())
        return kUnseen;
    // Rows are the from state: E to B is entry 4 * 2 + 0 = 8, so 64 bytes into the table.
    return readDouble(kTransitionOffset + 8 * (4 * from + to));
}

qsizetype WordDictionary::modelIndex(char16_t c) const
{
    if (m_bytes.isEmpty())
        return -1;
    return findSortedUnit(m_bytes.data() + m_modelCharOffset, 0, m_modelChars, c);
}

double WordDictionary::emissionScore(State state, qsizetype modelIndex) const
{
    // Also covers an empty dictionary, where m_modelChars is 0 and no index passes.
    if (modelIndex < 0 || modelIndex >= qsizetype(m_modelChars))
        return kUnseen;
    return readDouble(m_emissionOffset + 32 * modelIndex + 8 * state);
}

} // namespace queyu
