#include "RootWords.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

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

// The root heat that keyword gives word: none from the answers whose suffix holds the word, or
// that the word completes (the service completes what was typed: to 保温杯a it answers 保温杯app).
double rootHeatOf(const KeywordHeat &keyword, const QString &word)
{
    double heat = keyword.rootHeat;
    for (const auto &[suffix, part] : keyword.suffixHeat) {
        if (suffix.contains(word) || word.startsWith(suffix))
            heat -= part;
    }
    return qMax(heat, 0.0);
}

// How many keywords are taken into the table before their room is given back.
constexpr qsizetype kChunk = 1 << 16;

// A keyword has a few words: a look along them is cheaper than a set, up to this many.
constexpr qsizetype kWordsLookedAlong = 16;

// Fewer keywords than this are cut on the calling thread alone; more on up to kMostThreads.
constexpr qsizetype kParallelKeywords = 4096;
constexpr int kMostThreads = 8;

// The words of a keyword's normal form: stop words left out, each once, in order.
QStringList wordsOf(const QString &normal, const WordCutter &cutter, const WordList &stopWords)
{
    QStringList words;
    QSet<QString> seen; // for a keyword of many words only
    for (QString &word : cutter.cut(normal)) {
        if (stopWords.contains(word))
            continue;
        if (words.size() < kWordsLookedAlong) {
            if (words.contains(word))
                continue;
        } else {
            if (seen.isEmpty())
                seen = QSet<QString>(words.begin(), words.end());
            if (seen.contains(word))
                continue;
            seen.insert(word);
        }
        words.append(std::move(word));
    }
    return words;
}

// Cuts the first count keywords into *cuts, on several threads when there are many.
void cutKeywords(const QList<KeywordHeat> &keywords, qsizetype count, const WordCutter &cutter,
    const WordList &stopWords, QThreadPool *pool, std::vector<QStringList> *cuts)
{
    cuts->assign(size_t(count), {});
    const int parts = count < kParallelKeywords ? 1 : pool->maxThreadCount();
    const auto cutPart = [&, count, parts](int part) {
        for (qsizetype i = count * part / parts; i < count * (part + 1) / parts; ++i)
            (*cuts)[size_t(i)] = wordsOf(keywords[i].normal, cutter, stopWords);
    };
    for (int part = 1; part < parts; ++part)
        pool->start([&cutPart, part] { cutPart(part); });
    cutPart(0);
    pool->waitForDone();
}

} // namespace

RootWordTable findRootWords(QList<KeywordHeat> keywords, const WordCutter &cutter,
    const WordList &stopWords, const WordList &banned)
{
    RootWordTable table;
    QHash<QString, qsizetype> place; // word -> index in table.roots
    table.keywords.reserve(keywords.size());
    // The cutter is immutable: the keywords are cut on several threads, then counted in order.
    QThreadPool pool;
    pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), kMostThreads));
    std::vector<QStringList> cuts;
    // The keywords are taken in chunks from the front, each chunk's room given back once it is
    // moved into the table, so that the two lists are not held whole at once.
    while (!keywords.isEmpty()) {
        const qsizetype count = qMin(keywords.size(), kChunk);
        cutKeywords(keywords, count, cutter, stopWords, &pool, &cuts);
        for (qsizetype k = 0; k < count; ++k) {
            AnalysedKeyword analysed{std::move(keywords[k]), std::move(cuts[size_t(k)])};
            const KeywordHeat &heat = analysed.keyword;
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
        keywords.remove(0, count);
        keywords.squeeze();
    }

    const auto hotter = [&](qsizetype a, qsizetype b) {
        return table.keywords[a].keyword.heat > table.keywords[b].keyword.heat;
    };
    // Each root's keywords hottest first, the roots shared out among the threads.
    const int parts = table.keywords.size() < kParallelKeywords ? 1 : pool.maxThreadCount();
    RootWord *roots = table.roots.data();
    const qsizetype rootCount = table.roots.size();
    const auto sortPart = [&, roots, rootCount, parts](int part) {
        for (qsizetype i = part; i < rootCount; i += parts) {
            QList<qsizetype> &indexes = roots[i].keywordIndexes;
            std::stable_sort(indexes.begin(), indexes.end(), hotter);
        }
    };
    for (int part = 1; part < parts; ++part)
        pool.start([&sortPart, part] { sortPart(part); });
    sortPart(0);
    pool.waitForDone();
    std::sort(table.roots.begin(), table.roots.end(), [](const RootWord &a, const RootWord &b) {
        if (a.heat != b.heat)
            return a.heat > b.heat;
        return a.word < b.word;
    });
    return table;
}

} // namespace queyu
