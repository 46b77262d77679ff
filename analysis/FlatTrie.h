#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace queyu {

// The index in [low, high) of the little-endian 16-bit unit c in the sorted array units; -1 when
// it is not there. The array may lie at any alignment.
qsizetype findSortedUnit(const char *units, quint32 low, quint32 high, char16_t c);

// A read-only trie of words over UTF-16 code units, kept in flat little-endian arrays so that it
// can be used where its bytes lie (the dictionary compiled into the program) without building
// anything. Node 0 is the root; nodes are numbered breadth first, the children of a node in the
// order of their labels, so the children of node n are the nodes firstChild[n] to
// firstChild[n + 1] - 1:
//
//     quint32 firstChild[nodes + 1]
//     quint32 frequency[nodes]   0: the path to the node is no word (only the start of one)
//     quint16 label[nodes]       the code unit on the edge into the node (0 for the root)
//
// Cheap to copy: it views its bytes, which must outlive it and every copy. Safe to share between
// threads.
class FlatTrie
{
public:
    FlatTrie() = default;
    // A trie over arrays that start at firstChild, frequency and label. The caller has checked
    // that they hold nodes entries (firstChild one more) and that every child index is below
    // nodes; the arrays may lie at any alignment.
    FlatTrie(const char *firstChild, const char *frequency, const char *label, quint32 nodes);

    // Builds the arrays of a trie of words (each with frequency 1) into one byte array, laid out
    // as above one after the other; view it with over(). Empty words are left out.
    static QByteArray build(const QStringList &words);
    // A trie over bytes that build() made; the bytes must outlive it.
    static FlatTrie over(const QByteArray &built);

    // Makes a table of the root's child on each of the 65 536 code units (256 KiB), which child()
    // then reads instead of searching the root's children; copies share it. For a trie whose
    // root has many children, asked often.
    void indexRoot();

    static constexpr quint32 kRoot = 0;
    static constexpr quint32 kNone = 0; // no child: the root is nobody's child

    quint32 nodeCount() const { return m_nodes; }
    // The child of node on code unit c, or kNone.
    quint32 child(quint32 node, char16_t c) const;
    // The frequency of the word that ends at node; 0 when none does.
    quint32 frequency(quint32 node) const;
    // The node that text leads to from the root, or kNone.
    quint32 find(QStringView text) const;
    // The length of the longest word that text starts with; 0 when none.
    qsizetype longestPrefixWord(QStringView text) const;

private:
    quint32 firstChild(quint32 node) const;

    const char *m_firstChild = nullptr;
    const char *m_frequency = nullptr;
    const char *m_label = nullptr;
    quint32 m_nodes = 0;
    std::shared_ptr<const std::vector<quint32>> m_rootIndex; // see indexRoot()
};

} // namespace queyu
