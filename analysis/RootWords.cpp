#include "RootWords.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace queyu {

const RootWord *RootWordTable::find(const QString &normalWord) const
{
    for (const RootWord &root : roots) {
        if (root.word == normalWord)
            return &root;
    }
    return nullptr;
}

QStringList rootWordKindNames(const RootWord &root)
{
    QStringList names = wordKindNames(root.kinds);
    if (root.isBanned())
        names.append(QStringLiteral("违禁"));
    if (names.isEmpty())
        names.append(QStringLiteral("其他"));
    return names;
}

namespace {

// The root heat that keyword gives word: none from the answers whose suffix holds the word.
double rootHeatOf(const KeywordHeat &keyword, const QString &word)
{
    double heat = keyword.rootHeat;
    for (const auto &[suffix, part] : keyword.suffixHeat) {
        if (suffix.contains(word))
            heat -= part;
    }
    return qMax(heat, 0.0);
}

// How many keywords are taken into the table before their room is given back.
constexpr qsizetype kChunk = 1 << 16;

// A keyword has a few words: a look along them is cheaper than a set, up to this many.
constexpr qsizetype kWordsLookedAlong = 16;

} // namespace

RootWordTable findRootWords(QList<KeywordHeat> keywords, const WordCutter &cutter,
    const WordList &stopWords, const WordList &banned)
{
    RootWordTable table;
    QHash<QString, qsizetype> place; // word -> index in table.roots
    table.keywords.reserve(keywords.size());
    // The keywords are taken in chunks from the front, each chunk's room given back once it is
    // moved into the table, so that the two lists are not held whole at once.
    qsizetype taken = 0;
    const auto next = [&]() -> KeywordHeat & {
        if (taken == kChunk) {
            keywords.remove(0, taken);
            keywords.squeeze();
            taken = 0;
        }
        return keywords[taken++];
    };
    for (qsizetype left = keywords.size(); left > 0; --left) {
        AnalysedKeyword analysed{std::move(next()), {}};
        const KeywordHeat &heat = analysed.keyword;
        QSet<QString> seen; // for a keyword of many words only
        for (QString &word : cutter.cut(heat.normal)) {
            if (stopWords.contains(word))
                continue;
            if (analysed.words.size() < kWordsLookedAlong) {
                if (analysed.words.contains(word))
                    continue;
            } else {
                if (seen.isEmpty())
                    seen = QSet<QString>(analysed.words.begin(), analysed.words.end());
                if (seen.contains(word))
                    continue;
                seen.insert(word);
            }
            analysed.words.append(std::move(word));
        }
        const qsizetype index = table.keywords.size();
        for (QString &word : analysed.words) {
            auto found = place.constFind(word);
            if (found == place.constEnd()) {
                found = place.insert(word, table.roots.size());
                RootWord root;
                root.word = word;
                root.bestPosition = heat.bestPosition;
                root.bannedWord = banned.firstMatch(word);
                root.kinds = cutter.kinds(word);
                table.roots.append(std::move(root));
            }
            RootWord &root = table.roots[*found];
            word = root.word; // one text shared by every keyword holding the word
            ++root.keywords;
            root.heat += heat.suffixHeat.isEmpty() ? heat.rootHeat : rootHeatOf(heat, word);
            root.count += heat.countValue;
            root.bestPosition = qMin(root.bestPosition, heat.bestPosition);
            root.keywordIndexes.append(index);
        }
        table.totalHeat += heat.heat;
        table.totalRootHeat += heat.rootHeat;
        table.keywords.append(std::move(analysed));
    }

    const auto hotter = [&](qsizetype a, qsizetype b) {
        return table.keywords[a].keyword.heat > table.keywords[b].keyword.heat;
    };
    for (RootWord &root : table.roots)
        std::stable_sort(root.keywordIndexes.begin(), root.keywordIndexes.end(), hotter);
    std::sort(table.roots.begin(), table.roots.end(), [](const RootWord &a, const RootWord &b) {
        if (a.heat != b.heat)
            return a.heat > b.heat;
        return a.word < b.word;
    });
    return table;
}

} // namespace queyu
