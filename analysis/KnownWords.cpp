#include "KnownWords.h"

#include <QList>

#include <algorithm>

namespace queyu {

KnownWords::KnownWords(const WordDictionary &dictionary, const WordList &lexicon)
    : m_dictionary(dictionary)
    , m_lexicon(lexicon)
{ }

bool KnownWords::contains(QStringView normalWord) const
{
    const FlatTrie &words = m_dictionary.words();
    const quint32 node = words.nodeCount() > 0 ? words.find(normalWord) : FlatTrie::kNone;
    return (node != FlatTrie::kNone && words.frequency(node) > 0)
        || m_lexicon.contains(normalWord.toString());
}

bool KnownWords::isPhrase(QStringView text) const
{
    // words[i]: the most known words of two or more characters that, with single characters,
    // make up the first i characters.
    QList<int> words(text.size() + 1, 0);
    for (qsizetype end = 1; end <= text.size(); ++end) {
        words[end] = words[end - 1];
        for (qsizetype start = 0; start + 2 <= end; ++start) {
            if (contains(text.sliced(start, end - start)))
                words[end] = std::max(words[end], words[start] + 1);
        }
    }
    return words[text.size()] >= 2;
}

} // namespace queyu
