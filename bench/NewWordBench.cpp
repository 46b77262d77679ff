// Learning new words from runs of 4 096 to 262 144 keywords, to show that the work grows
// linearly with the keywords: Google Benchmark prints the complexity it fits (BigO) and how far
// the times stray from it (RMS); the counter "proposals" says how many words were found.
//
//   queyu_new_word_bench [Google Benchmark options]
//
// The keywords are made up: a query (one of 400 names with a suffix) and two to four words of
// the shop lexicon or one of 60 brands no dictionary has, in a fixed pseudo-random order.
#include "Lexicon.h"
#include "NewWordDiscovery.h"
#include "WordDictionary.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

using namespace queyu;

namespace {

struct Listed
{
    QString keyword;
    QString query;
};

QList<Listed> makeKeywords(qsizetype count)
{
    std::mt19937 random(20270103);
    QStringList words;
    for (const QString &word : shippedLexicon().words().words()) {
        if (word.size() >= 2 && word.front().unicode() >= 0x4E00)
            words.append(word);
    }
    const auto ideograph = [&] { return QChar(char16_t(0x4E00 + random() % 0x5000)); };
    QStringList brands;
    for (int i = 0; i < 60; ++i)
        brands.append(QString(ideograph()) + ideograph());
    QStringList queries;
    for (int i = 0; i < 400; ++i)
        queries.append(words[random() % words.size()] + u' ' + words[random() % words.size()]);
    QList<Listed> listed;
    listed.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &query = queries[random() % queries.size()];
        QString keyword = QString(query).remove(u' ');
        const int more = 2 + int(random() % 3);
        for (int w = 0; w < more; ++w)
            keyword += random() % 5 == 0 ? brands[random() % brands.size()]
                                         : words[random() % words.size()];
        listed.append({keyword, query});
    }
    return listed;
}

void learnNewWords(benchmark::State &state)
{
    const QList<Listed> listed = makeKeywords(state.range(0));
    const KnownWords known(WordDictionary::builtIn(), shippedLexicon().words());
    qsizetype proposals = 0;
    for (auto _ : state) {
        NewWordDiscovery discovery;
        for (const Listed &each : listed)
            discovery.add(each.keyword, each.query);
        proposals = discovery.proposals(known).size();
        benchmark::DoNotOptimize(proposals);
    }
    state.SetComplexityN(state.range(0));
    state.counters["proposals"] = double(proposals);
}

} // namespace

BENCHMARK(learnNewWords)
    ->RangeMultiplier(4)
    ->Range(4096, 262144)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
