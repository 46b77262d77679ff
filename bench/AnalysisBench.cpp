// Cuts and counts a file of keywords (one a line, UTF-8) as "roots" and "title" do: the word
// dictionary loaded, each keyword normalised, cut, its root words counted, and a title built.
// script/bench times it against python3-jieba cutting the same keywords.
//
//   queyu_analysis_bench KEYWORDS [--words OUT] [--load-time] [--stages]
//
// --words OUT writes, for each keyword, a line: 1 when a word of the shop lexicon occurs in its
// normal form, else 0, a tab, then its words (stop words too) separated by spaces, so the bench
// can compare them with jieba's. --load-time prints the microseconds that loading the
// dictionary and the shipped word lists took, and the dictionary's size in bytes; --stages the
// milliseconds of each stage on standard error.
#include "KeywordHeat.h"
#include "NormalForm.h"
#include "RootWords.h"
#include "TitleBuilder.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace queyu;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: queyu_analysis_bench KEYWORDS [--words OUT] [--load-time]\n");
        return 2;
    }
    QElapsedTimer loading;
    loading.start();
    const WordDictionary dictionary = WordDictionary::builtIn();
    const WordList lexicon = shippedWordList(ShippedWordList::ShopLexicon);
    const WordCutter cutter(dictionary, lexicon);
    const WordList stopWords = shippedWordList(ShippedWordList::StopWords);
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    const qint64 loadMicroseconds = loading.nsecsElapsed() / 1000;
    if (arguments.contains(QStringLiteral("--load-time"))) {
        std::printf("%lld %lld\n", static_cast<long long>(loadMicroseconds),
            static_cast<long long>(dictionary.sizeInBytes()));
        return 0;
    }

    QFile in(arguments[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[1]));
        return 2;
    }
    // Each keyword an answer's listing, at the place its line gives it among 10.
    QStringList lines;
    QList<ListingAnswer> answers;
    while (!in.atEnd()) {
        const int line = int(lines.size());
        lines.append(QString::fromUtf8(in.readLine()).chopped(1));
        answers.append(ListingAnswer{
            KeywordListing{lines.back(), line % 10 + 1, QString::number(line), line}});
    }

    QElapsedTimer stage;
    stage.start();
    QList<KeywordHeat> keywords = tallyKeywordHeat(answers);
    answers = {}; // as a command hands over its rows and lets them go
    const qint64 tallied = stage.restart();
    const RootWordTable table = findRootWords(std::move(keywords), cutter, stopWords, banned);
    const qint64 counted = stage.restart();
    const TitleBuilding title = buildTitle(table, TitleOptions());
    const qint64 built = stage.restart();
    if (arguments.contains(QStringLiteral("--stages")))
        std::fprintf(stderr, "heat %lld ms, root words %lld ms, title %lld ms\n",
            static_cast<long long>(tallied), static_cast<long long>(counted),
            static_cast<long long>(built));

    const qsizetype wordsAt = arguments.indexOf(QStringLiteral("--words"));
    if (wordsAt > 0 && wordsAt + 1 < arguments.size()) {
        QFile out(arguments[wordsAt + 1]);
        if (!out.open(QIODevice::WriteOnly))
            return 2;
        QTextStream stream(&out);
        for (const QString &keyword : std::as_const(lines)) {
            const QString normal = normalForm(keyword);
            stream << (lexicon.matches(normal) ? "1\t" : "0\t") << cutter.cut(normal).join(u' ')
                   << '\n';
        }
    }
    std::printf("%lld keywords, %lld root words, title %s (%d units)\n",
        static_cast<long long>(table.keywords.size()), static_cast<long long>(table.roots.size()),
        title.title ? qPrintable(title.title->text) : "-", title.title ? title.title->units : 0);
    return 0;
}
