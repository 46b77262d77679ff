/*
 * Turns a list of keywords into the distinct words they hold and the sums for each word. Each
 * keyword is cut and its words filtered, then its figures are added to one entry per word, reached
 * through a hash of places. Roots refer to keywords by index, so the keyword list keeps its
 * incoming order and only the roots are reordered, at the end.
 */
#include "RootWords.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace queyu {

// Scans the roots one by one; the pointer it returns goes stale once roots is changed.
const RootWord *RootWordTable::find(const QString &normalWord) const
{
    for (const RootWord &root : roots) {
        if (root.word == normalWord)
            return &root;
    }
    return nullptr;
}

RootWordTable findRootWords(QList<KeywordHeat> keywords, const WordCutter &cutter,
    const WordList &stopWords, const WordList &banned)
{
    RootWordTable table;
    QHash<QString, qsizetype> place; // word -> index in table.roots
    table.keywords.reserve(keywords.size());
    for (KeywordHeat &keyword : keywords) {
        AnalysedKeyword analysed{std::move(keyword), {}};
        const KeywordHeat &heat = analysed.keyword;
        for (QString &word : cutter.cut(heat.normal)) {
            // A keyword has a few words: a look along them is cheaper than a set.
            if (stopWords.contains(word) || analysed.words.contains(word))
                continue;
            analysed.words.append(std::move(word));
        }
        // The place this keyword gets when it is appended below; nothing else may be appended to
        // table.keywords in between.
        const qsizetype index = table.keywords.size();
        for (QString &word : analysed.words) {
            auto found = place.constFind(word);
            if (found == place.constEnd()) {
                found = place.insert(word, table.roots.size());
                RootWord root;
                root.word = word;
                // Seeded from the first keyword, since the default 0 would win every qMin below.
                root.bestPosition = heat.bestPosition;
                root.bannedWord = banned.firstMatch(word);
                table.roots.append(std::move(root));
            }
            // Taken after the append, which may move the roots in memory.
            RootWord &root = table.roots[*found];
            word = root.word; // one text shared by every keyword holding the word
            ++root.keywords;
            root.heat += heat.heat;
            root.count += heat.countValue;
            root.bestPosition = qMin(root.bestPosition, heat.bestPosition);
            root.keywordIndexes.append(index);
        }
        table.totalHeat += heat.heat;
        table.keywords.append(std::move(analysed));
    }

    const auto hotter = [&](qsizetype a, qsizetype b) {
        return table.keywords[a].keyword.heat > table.keywords[b].keyword.heat;
    };
    for (RootWord &root : table.roots)
        std::stable_sort(root.keywordIndexes.begin(), root.keywordIndexes.end(), hotter);
    // The indexes in place stop matching from here on.
    std::sort(table.roots.begin(), table.roots.end(), [](const RootWord &a, const RootWord &b) {
        if (a.heat != b.heat)
            return a.heat > b.heat;
        return a.word < b.word;
    });
    return table;
}

} // namespace queyu
