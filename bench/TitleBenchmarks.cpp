// The title builder on a run of 100 000 keywords: the root words counted once, before the
// timing; then a title, and three candidates, built from them. script/bench reads the times
// (goal: a title in at most 0.5 s).
//
// The keywords are made of the shop lexicon's words as a run for one item name lists them: most
// hold the item's word (连衣裙) and one to four attributes and modifiers, the hot ones far more
// often than the rest; some hold another product word, some a brand.
#include "KeywordHeat.h"
#include "Lexicon.h"
#include "NormalForm.h"
#include "RootWords.h"
#include "TitleBuilder.h"
#include "WordCutter.h"
#include "WordDictionary.h"
#include "WordList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cmath>

using namespace queyu;

namespace {

constexpr qsizetype kKeywords = 100'000;

QStringList wordsOfKind(const Lexicon &lexicon, WordKind kind)
{
    QStringList words;
    for (const QString &word : lexicon.words().words()) {
        if (lexicon.kinds(word) == WordKinds(kind))
            words.append(word);
    }
    return words;
}

const RootWordTable &runTable()
{
    static const RootWordTable table = [] {
        const Lexicon &lexicon = shippedLexicon();
        const QStringList products = wordsOfKind(lexicon, WordKind::Category);
        const QStringList brands = wordsOfKind(lexicon, WordKind::Brand);
        const QStringList attributes = wordsOfKind(lexicon, WordKind::Attribute)
            + wordsOfKind(lexicon, WordKind::Modifier) + wordsOfKind(lexicon, WordKind::Marketing);
        QRandomGenerator random(20270103);
        // Skewed to the front of a list: a few words in many keywords, most in few.
        const auto pick = [&](const QStringList &words) {
            const double u = random.generateDouble();
            return words.at(qsizetype(u * u * u * double(words.size())) % words.size());
        };
        QList<KeywordHeat> keywords;
        keywords.reserve(kKeywords);
        for (qsizetype i = 0; i < kKeywords; ++i) {
            QStringList words;
            const int kind = random.bounded(20);
            words.append(kind == 0 ? pick(products) : QStringLiteral("连衣裙"));
            if (kind == 1)
                words.prepend(pick(brands));
            const int more = 1 + random.bounded(4);
            for (int w = 0; w < more; ++w)
                words.append(pick(attributes));
            KeywordHeat keyword;
            keyword.keyword = words.join(u' ');
            keyword.normal = normalForm(keyword.keyword);
            keyword.appearances = 1;
            keyword.bestPosition = int(i % 10) + 1;
            keyword.heat = 1.0 / keyword.bestPosition;
            keyword.rootHeat = 1.0 / std::sqrt(double(keyword.bestPosition));
            keywords.append(keyword);
        }
        const WordCutter cutter(WordDictionary::builtIn(), lexicon);
        return findRootWords(std::move(keywords), cutter,
            shippedWordList(ShippedWordList::StopWords), shippedWordList(ShippedWordList::Banned));
    }();
    return table;
}

void buildOne(benchmark::State &state)
{
    const RootWordTable &table = runTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildTitle(table, TitleOptions()));
    state.counters["keywords"] = double(table.keywords.size());
}

void buildThree(benchmark::State &state)
{
    const RootWordTable &table = runTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildTitles(table, TitleOptions(), 3));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // for the resources' word lists
    benchmark::RegisterBenchmark("buildTitle/100000", buildOne)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("buildTitles.3/100000", buildThree)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
