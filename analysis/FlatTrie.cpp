/*
 * Looks words up in a trie kept as flat little-endian bytes, and makes such bytes from a word
 * list. Walks start at the root and take one child() step per code unit: child() gets the range of
 * siblings from firstChild() and searches their sorted labels, or reads the root table once
 * indexRoot() has made it. "No child" and the root share the number 0, so a walk must stop at
 * kNone or it would start over from the root.
 */
#include "FlatTrie.h"

#include <QtEndian>

#include <map>
#include <vector>

namespace queyu {

FlatTrie::FlatTrie(const char *firstChild, const char *frequency, const char *label, quint32 nodes)
    : m_firstChild(firstChild)
    , m_frequency(frequency)
    , m_label(label)
    , m_nodes(nodes)
{ }

quint32 FlatTrie::firstChild(quint32 node) const
{
    // The index is widened before it is multiplied, so a large node number does not wrap in 32
    // bits.
    return qFromLittleEndian<quint32>(m_firstChild + 4 * qsizetype(node));
}

qsizetype findSortedUnit(const char *units, quint32 low, quint32 high, char16_t c)
{
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        const char16_t unit = qFromLittleEndian<quint16>(units + 2 * qsizetype(middle));
        if (unit == c)
            return middle;
        if (unit < c)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

quint32 FlatTrie::child(quint32 node, char16_t c) const
{
    if (node == kRoot && m_rootIndex)
        return (*m_rootIndex)[c];
    if (node >= m_nodes)
        return kNone;
    // Labels are stored by node number, so the index found is the child itself. Reading firstChild
    // at node + 1 is in range even for the last node, because that array has one entry more.
    const qsizetype found = findSortedUnit(m_label, firstChild(node), firstChild(node + 1), c);
    return found < 0 ? kNone : quint32(found);
}

void FlatTrie::indexRoot()
{
    if (m_nodes == 0)
        return;
    auto table = std::make_shared<std::vector<quint32>>(0x10000, kNone);
    for (quint32 node = firstChild(kRoot); node < firstChild(kRoot + 1); ++node)
        (*table)[qFromLittleEndian<quint16>(m_label + 2 * qsizetype(node))] = node;
    m_rootIndex = std::move(table);
}

quint32 FlatTrie::frequency(quint32 node) const
{
    if (node >= m_nodes)
        return 0;
    return qFromLittleEndian<quint32>(m_frequency + 4 * qsizetype(node));
}

quint32 FlatTrie::find(QStringView text) const
{
    if (m_nodes == 0)
        return kNone;
    quint32 node = kRoot;
    for (QChar c : text) {
        node = child(node, c.unicode());
        if (node == kNone)
            break;
    }
    // Empty text ends at the root, which reads as kNone.
    return node;
}

qsizetype FlatTrie::longestPrefixWord(QStringView text) const
{
    if (m_nodes == 0)
        return 0;
    qsizetype longest = 0;
    quint32 node = kRoot;
    for (qsizetype i = 0; i < text.size(); ++i) {
        node = child(node, text[i].unicode());
        if (node == kNone)
            break;
        // A node that ends no word does not stop the walk: with the words "ab" and "abcd", the
        // text "abcx" passes "abc" and still gives 2.
        if (frequency(node) > 0)
            longest = i + 1;
    }
    return longest;
}

QByteArray FlatTrie::build(const QStringList &words)
{
    // A trie of maps first, then numbered breadth first.
    struct Node
    {
        // The map keeps the children sorted by code unit, the order findSortedUnit() relies on.
        std::map<char16_t, quint32> children;
        bool word = false;
    };
    std::vector<Node> nodes(1);
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        quint32 node = 0;
        for (QChar c : word) {
            const auto found = nodes[node].children.find(c.unicode());
            if (found != nodes[node].children.end()) {
                node = found->second;
                continue;
            }
            const auto next = quint32(nodes.size());
            nodes[node].children.emplace(c.unicode(), next);
            // Growing the vector may move the nodes, so they are reached by index and no reference
            // is held across this line.
            nodes.emplace_back();
            node = next;
        }
        nodes[node].word = true;
    }
    std::vector<quint32> order{0};
    std::vector<char16_t> labels{0};
    std::vector<quint32> firstChild;
    // The list grows while it is walked; its size on reaching a node is the number its first child
    // will get. For "a" and "ab" firstChild becomes 1, 2, 3, 3.
    for (size_t i = 0; i < order.size(); ++i) {
        firstChild.push_back(quint32(order.size()));
        for (const auto &[label, next] : nodes[order[i]].children) {
            order.push_back(next);
            labels.push_back(label);
        }
    }
    firstChild.push_back(quint32(order.size()));

    const auto count = qsizetype(order.size());
    QByteArray out(4 * (count + 1) + 4 * count + 2 * count, Qt::Uninitialized);
    char *at = out.data();
    for (quint32 value : firstChild) {
        qToLittleEndian(value, at);
        at += 4;
    }
    for (quint32 node : order) {
        qToLittleEndian(quint32(nodes[node].word ? 1 : 0), at);
        at += 4;
    }
    for (char16_t label : labels) {
        qToLittleEndian(quint16(label), at);
        at += 2;
    }
    return out;
}

FlatTrie FlatTrie::over(const QByteArray &built)
{
    // Each node takes 4 + 4 + 2 bytes and firstChild has 4 more: 34 bytes give 3 nodes.
    const auto nodes = quint32((built.size() - 4) / 10);
    const char *base = built.constData();
    return FlatTrie(
        base, base + 4 * (qsizetype(nodes) + 1), base + 8 * qsizetype(nodes) + 4, nodes);
}

} // namespace queyu
