// Learning new words: any bytes, read as UTF-8 lines of "query<TAB>keyword" (a line without a tab
// is a keyword of the query before), give proposals or none, never a crash; every proposal is 2
// to 6 ideographs, held by as many of the distinct keywords as it says, listed by at least the
// queries asked for, with finite scores no lower than the limits, and no known word.
#include "NewWordDiscovery.h"
#include "NormalForm.h"
#include "WordDictionary.h"
#include "WordList.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Loose limits, so that short inputs reach every step.
    NewWordLimits limits;
    limits.minKeywords = 2;
    limits.minQueries = 1;
    limits.minCohesion = -1000;
    limits.minFreedom = 0;
    NewWordDiscovery discovery(limits);
    QString query;
    QSet<QString> keywords;
    for (const QString &line : text.split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab >= 0)
            query = line.first(tab);
        const QString keyword = tab >= 0 ? line.sliced(tab + 1) : line;
        discovery.add(keyword, query);
        if (!normalForm(keyword).isEmpty())
            keywords.insert(normalForm(keyword));
    }
    require(discovery.keywordCount() == keywords.size());
    const KnownWords known(WordDictionary::builtIn(), WordList({QStringLiteral("连衣裙")}));
    for (const NewWord &word : discovery.proposals(known)) {
        require(word.word.size() >= 2 && word.word.size() <= 6);
        for (QChar c : word.word)
            require(c.unicode() >= 0x4E00 && c.unicode() <= 0x9FD5);
        require(!known.contains(word.word));
        require(word.keywords >= limits.minKeywords && word.queries >= limits.minQueries);
        qsizetype holding = 0;
        for (const QString &keyword : keywords)
            holding += keyword.contains(word.word);
        require(holding >= word.keywords);
        require(std::isfinite(word.cohesion) && word.cohesion >= limits.minCohesion);
        require(std::isfinite(word.freedom) && word.freedom >= limits.minFreedom);
    }
    return 0;
}
