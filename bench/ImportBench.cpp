// Reads an analytics export and joins it with a run's keywords as "roots --data" does: the
// export read from its file (header found, values read), the run's keywords tallied, the two
// joined, the root words counted with the export's keywords the run never found, and the sums
// per root word worked out. script/bench times it and takes its peak memory.
//
//   queyu_import_bench --write DIR [COUNT]   writes DIR/export.csv and DIR/run.txt
//   queyu_import_bench DIR [--stages]        reads and joins them
//
// The run holds COUNT keywords (100 000 by default), one a line; the export COUNT rows, four in
// five of them the run's keywords as an analytics page writes them (without spaces), the rest
// keywords the run never found, under title lines, with 搜索人气, 点击率, 在线商品数, 交易指数.
#include "ExportFile.h"
#include "ExportJoin.h"
#include "RootNumbers.h"
#include "RootWords.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace queyu;

namespace {

const QStringList kGoods{QStringLiteral("连衣裙"), QStringLiteral("半身裙"), QStringLiteral("t恤"),
    QStringLiteral("衬衫"), QStringLiteral("牛仔裤"), QStringLiteral("卫衣"),
    QStringLiteral("外套"), QStringLiteral("毛衣"), QStringLiteral("羽绒服"),
    QStringLiteral("风衣")};
const QStringList kTraits{QStringLiteral("女"), QStringLiteral("男"), QStringLiteral("夏季"),
    QStringLiteral("冬季"), QStringLiteral("秋季"), QStringLiteral("宽松"), QStringLiteral("修身"),
    QStringLiteral("显瘦"), QStringLiteral("大码"), QStringLiteral("纯棉"), QStringLiteral("雪纺"),
    QStringLiteral("碎花"), QStringLiteral("黑色"), QStringLiteral("白色"), QStringLiteral("红色"),
    QStringLiteral("长款"), QStringLiteral("短款"), QStringLiteral("新款"), QStringLiteral("韩版"),
    QStringLiteral("复古")};

// The keyword number i: a kind of goods, two traits and a size, distinct for every i.
QString keyword(int i)
{
    const int goods = i % kGoods.size();
    const int first = (i / kGoods.size()) % kTraits.size();
    const int second = (i / (kGoods.size() * kTraits.size())) % kTraits.size();
    const int size = i / (kGoods.size() * kTraits.size() * kTraits.size());
    return QStringLiteral("%1 %2 %3 %4码")
        .arg(kGoods.at(goods), kTraits.at(first), kTraits.at(second))
        .arg(size + 30);
}

int write(const QString &dir, int count)
{
    QDir().mkpath(dir);
    QFile run(dir + QStringLiteral("/run.txt"));
    QFile exported(dir + QStringLiteral("/export.csv"));
    if (!run.open(QIODevice::WriteOnly) || !exported.open(QIODevice::WriteOnly))
        return 2;
    QTextStream runText(&run);
    QTextStream exportText(&exported);
    exportText << "统计时间：2026-12-01 ~ 2026-12-30\n终端：无线端\n"
               << "搜索词,搜索人气,点击率,在线商品数,交易指数\n";
    for (int i = 0; i < count; ++i) {
        runText << keyword(i) << '\n';
        // Four in five of the run's keywords, then others.
        const QString word = i % 5 == 4 ? keyword(count + i) : keyword(i).remove(u' ');
        exportText << word << ",\"" << QString::number(1000 + i % 9000) << "\","
                   << QString::number(double(i % 400) / 10, 'f', 2) << "%,\""
                   << QString::number(500 + (i * 7) % 20000) << "\"," << (i % 3 ? "1.2万" : "-")
                   << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 3 && arguments[1] == u"--write")
        return write(arguments[2], arguments.size() > 3 ? arguments[3].toInt() : 100'000);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: queyu_import_bench --write DIR [COUNT] | DIR [--stages]\n");
        return 2;
    }
    const QString dir = arguments[1];
    const WordCutter cutter(WordDictionary::builtIn(), shippedLexicon());
    const WordList stopWords = shippedWordList(ShippedWordList::StopWords);
    const WordList banned = shippedWordList(ShippedWordList::Banned);

    QElapsedTimer stage;
    stage.start();
    ExportReading reading = readExportFile(dir + QStringLiteral("/export.csv"));
    if (!reading.ok()) {
        std::fprintf(stderr, "the export was refused\n");
        return 2;
    }
    const qint64 read = stage.restart();
    QFile in(dir + QStringLiteral("/run.txt"));
    if (!in.open(QIODevice::ReadOnly))
        return 2;
    QList<ListingAnswer> answers;
    int line = 0;
    while (!in.atEnd()) {
        const QString text = QString::fromUtf8(in.readLine()).chopped(1);
        answers.append(ListingAnswer{KeywordListing{text, line % 10 + 1, QString(), 0}});
        ++line;
    }
    QList<KeywordHeat> keywords = tallyKeywordHeat(answers);
    answers = {};
    const qint64 tallied = stage.restart();
    JoinedKeywords joined = joinExport(std::move(keywords), reading.table);
    const qint64 joinedTime = stage.restart();
    RootWordTable roots = findRootWords(joined.keywords, cutter, stopWords, banned);
    placeRootsByRunKeywords(roots, joined);
    const qint64 counted = stage.restart();
    const RootNumbers numbers = rootNumbersOf(roots, joined, reading.table);
    const qint64 summed = stage.restart();
    if (arguments.contains(QStringLiteral("--stages")))
        std::fprintf(stderr,
            "read %lld ms, heat %lld ms, join %lld ms, root words %lld ms, sums %lld ms\n",
            static_cast<long long>(read), static_cast<long long>(tallied),
            static_cast<long long>(joinedTime), static_cast<long long>(counted),
            static_cast<long long>(summed));
    std::printf("%lld rows, %lld of %lld keywords joined, %lld root words, %lld columns\n",
        static_cast<long long>(reading.table.keywords.size()),
        static_cast<long long>(joined.matched), static_cast<long long>(joined.runKeywords),
        static_cast<long long>(roots.roots.size()), static_cast<long long>(numbers.columns.size()));
    return 0;
}
