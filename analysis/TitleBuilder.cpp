/*
 * Turns a table of root words into listing titles and measures titles against that table.
 * buildTitles() checks the options, then collects titles from TitleSearch and drops repeats;
 * buildTitle() takes the same path for a single title. composeTitle() and titleInOrder() start
 * from words already chosen and differ in whether they reorder them. The text is joined first,
 * since units and coverage are both read from the joined text and not from the word list.
 */
#include "TitleBuilder.h"

#include "NormalForm.h"
#include "TitleRules.h"
#include "TitleSearch.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TitleBuilder)
};
} // namespace

namespace queyu {

namespace {

bool isLatinOrDigit(char32_t code)
{
    return QChar::isDigit(code)
        || (QChar::isLetter(code) && QChar::script(code) == QChar::Script_Latin);
}

char32_t firstCode(QStringView text)
{
    // UCS-4 keeps a surrogate pair whole. Empty text gives 0, which is neither letter nor digit,
    // so it never calls for a space.
    const auto codes = text.toUcs4();
    return codes.isEmpty() ? 0 : codes.front();
}

char32_t lastCode(QStringView text)
{
    const auto codes = text.toUcs4();
    return codes.isEmpty() ? 0 : codes.back();
}

// Where a word goes in the title: the hottest keyword that holds it (its heat negated, so that
// the hottest sorts first, then its place in the table: the first listed of equally hot ones),
// then the word's place among that keyword's words. Must words that no keyword holds come after
// all, in their order.
using Place = std::tuple<double, qsizetype, qsizetype>;

// Tuples compare from left to right, so heat decides first: -5 sorts before -3. The root must have
// at least one keyword, as front() needs an element; composeTitle() checks this before calling.
Place placeOf(const RootWordTable &table, const RootWord &root)
{
    // The root's keywords are sorted hottest first, ties in table order.
    const qsizetype hottest = root.keywordIndexes.front();
    const AnalysedKeyword &keyword = table.keywords[hottest];
    return {-keyword.keyword.heat, hottest, keyword.words.indexOf(root.word)};
}

} // namespace

QString joinTitleWords(const QList<TitleWord> &words)
{
    QString text;
    for (const TitleWord &word : words) {
        // The space keeps two Latin words from running into one: iphone15 and pro become "iphone15
        // pro", while iphone15 and 手机壳 are joined directly.
        if (!text.isEmpty() && isLatinOrDigit(lastCode(text))
            && isLatinOrDigit(firstCode(word.word)))
            text += u' ';
        text += word.word;
    }
    return text;
}

double titleCoverage(const RootWordTable &table, const QString &text)
{
    if (table.totalHeat <= 0)
        return 0;
    double covered = 0;
    for (const AnalysedKeyword &keyword : table.keywords) {
        // all_of is true for an empty list, so without this a keyword with no words would count as
        // covered by any text.
        if (keyword.words.isEmpty())
            continue;
        // This is a substring test, so a word also counts when it stands inside a longer one: 黑枸杞
        // in the text covers 枸杞.
        const bool all = std::all_of(keyword.words.begin(), keyword.words.end(),
            [&](const QString &word) { return text.contains(word); });
        if (all)
            covered += keyword.keyword.heat;
    }
    return covered / table.totalHeat;
}

int titleUnits(QStringView text)
{
    int units = 0;
    // Counting code points makes a surrogate pair one character of 2 units, not two of them.
    // 手机壳iphone15 takes 3 * 2 + 8 = 14.
    for (char32_t code : text.toUcs4())
        units += code < 0x80 ? 1 : 2;
    return units;
}

TitleBuilding buildTitle(const RootWordTable &table, const TitleOptions &options)
{
    TitleBuilding building;
    TitleCandidates candidates = buildTitles(table, options, 1);
    if (candidates.titles.isEmpty())
        building.error = candidates.error;
    else
        building.title = candidates.titles.takeFirst();
    return building;
}

TitleCandidates buildTitles(const RootWordTable &table, const TitleOptions &options, int count)
{
    TitleCandidates candidates;
    if (options.budget < 1) {
        candidates.error = Tr::tr("the budget must be at least 1 unit, not %1").arg(options.budget);
        return candidates;
    }
    WordList must(options.must);
    const WordList avoid(options.avoid);
    for (const QString &word : must.words()) {
        // The match runs one way: a must word is refused when an avoided word occurs in it, not
        // when it occurs in an avoided word.
        const QString avoided = avoid.firstMatch(word);
        if (!avoided.isEmpty()) {
            candidates.error
                = QStringLiteral("\"%1\" is both a word to use and one to avoid (\"%2\")")
                      .arg(word, avoided);
            return candidates;
        }
    }
    QList<TitleWord> named;
    const QString brand = normalForm(options.brand);
    if (!brand.isEmpty())
        named.append({brand, 0, true});
    for (const QString &word : must.words()) {
        // A brand that is also a must word is listed once, so its units are not counted twice.
        if (word != brand)
            named.append({word, 0, true});
    }
    // Measured on the joined text so that spaces count too: iphone15 and pro take 8 + 1 + 3 = 12
    // units.
    const int namedUnits = titleUnits(joinTitleWords(named));
    if (namedUnits > options.budget) {
        candidates.error = Tr::tr("the words that must be in take %1 units, more than the "
                                  "budget of %2")
                               .arg(namedUnits)
                               .arg(options.budget);
        return candidates;
    }

    const TitleSearch search(table, options, shippedTitleRules());
    QList<QStringList> wordSets;
    const auto offer = [&](std::optional<Title> title) {
        if (!title || candidates.titles.size() >= count)
            return;
        QStringList words;
        for (const TitleWord &word : std::as_const(title->words))
            words.append(word.word);
        // Sorting makes the same words in another order compare equal, so they are dropped as a
        // repeat.
        words.sort();
        if (wordSets.contains(words))
            return;
        wordSets.append(words);
        candidates.titles.append(std::move(*title));
    };
    offer(search.grow(0));
    // The other side of each choice (幼猫 for 成猫, the second device brand), hottest first;
    // then other first steps.
    for (const QString &choice : search.choices()) {
        if (candidates.titles.size() >= count)
            break;
        offer(TitleSearch(table, options, shippedTitleRules(), {choice}).grow(0));
    }
    // Ranks run up to count + 2 because a rank may give no title or a repeat. With a count of 1,
    // ranks 1 to 3 are tried only when nothing before them gave a title.
    for (int rank = 1; rank < count + 3 && candidates.titles.size() < count; ++rank)
        offer(search.grow(rank));
    // The first title keeps its place even when a later one covers more. Below three titles there
    // is nothing to reorder, and equal coverage keeps the order of the offers.
    if (candidates.titles.size() > 2)
        std::stable_sort(candidates.titles.begin() + 1, candidates.titles.end(),
            [](const Title &a, const Title &b) { return a.coverage > b.coverage; });
    return candidates;
}

Title composeTitle(const RootWordTable &table, QList<TitleWord> words)
{
    QHash<QString, Place> places;
    for (qsizetype i = 0; i < words.size(); ++i) {
        TitleWord &word = words[i];
        const RootWord *root = table.find(word.word);
        word.heat = root ? root->heat : 0.0;
        // Infinity sorts after every negated heat, and i then keeps the words no keyword holds in
        // their given order. The places are taken before the sort because i is the position before
        // any word moves.
        places.insert(word.word,
            root && !root->keywordIndexes.isEmpty()
                ? placeOf(table, *root)
                : Place{std::numeric_limits<double>::infinity(), 0, i});
    }
    // With keyword x y of heat 5 and keyword y z of heat 3, the words z, y, x come out as x, y, z:
    // y goes by the hotter keyword, right after x.
    std::stable_sort(words.begin(), words.end(), [&](const TitleWord &a, const TitleWord &b) {
        return places.value(a.word) < places.value(b.word);
    });
    Title title;
    title.text = joinTitleWords(words);
    title.units = titleUnits(title.text);
    title.coverage = titleCoverage(table, title.text);
    // Moved only now, since the join above still reads the words.
    title.words = std::move(words);
    return title;
}

// Fills in the same figures as composeTitle() but leaves the words where they are, for an order
// that must be kept.
Title titleInOrder(const RootWordTable &table, QList<TitleWord> words)
{
    for (TitleWord &word : words) {
        const RootWord *root = table.find(word.word);
        word.heat = root ? root->heat : 0.0;
    }
    Title title;
    title.text = joinTitleWords(words);
    title.units = titleUnits(title.text);
    title.coverage = titleCoverage(table, title.text);
    title.words = std::move(words);
    return title;
}

} // namespace queyu
