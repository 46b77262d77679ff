/*
 * Reads a finished title against a run's keywords and reports its problems, the hot keywords it
 * fails to cover and the best single change of a word. checkTitle() cuts the normalised title,
 * judges each word, then splits the keywords into those held and those still open. The open ones
 * give the missed list; the held ones are what a swap can lose. Each swap is tried on a title
 * rebuilt from the cut words, joined by the title builder's own rule so that spaces and units
 * agree with it.
 */
#include "TitleCheck.h"

#include "NormalForm.h"
#include "TitleRules.h"

#include <QSet>

#include <algorithm>

namespace queyu {

namespace {

// The root words a swap may bring in: the hottest ones.
constexpr qsizetype kSwapCandidates = 300;

// The same test as in titleCoverage(), so the held keywords are those whose heat makes up the
// coverage. The empty check matters because all_of is true for a keyword without words.
bool covers(const QString &text, const AnalysedKeyword &keyword)
{
    return !keyword.words.isEmpty()
        && std::all_of(keyword.words.begin(), keyword.words.end(),
            [&](const QString &word) { return text.contains(word); });
}

void appendOnce(QStringList &list, const QString &word)
{
    if (!list.contains(word))
        list.append(word);
}

// The heat and must flag are placeholders, as the join reads only the words.
QString joined(const QStringList &words)
{
    QList<TitleWord> titleWords;
    for (const QString &word : words)
        titleWords.append({word, 0, false});
    return joinTitleWords(titleWords);
}

// Whether a keyword holding word (a root word's keywords) holds other too.
bool joinedByKeyword(const RootWordTable &table, const RootWord &root, const QString &other)
{
    return std::any_of(root.keywordIndexes.begin(), root.keywordIndexes.end(),
        [&](qsizetype k) { return table.keywords[k].words.contains(other); });
}

} // namespace

TitleCheck checkTitle(const RootWordTable &table, const WordCutter &cutter,
    const WordList &stopWords, const WordList &banned, const QString &title,
    const TitleOptions &options)
{
    TitleCheck check;
    const TitleRules &rules = shippedTitleRules();
    const QString text = normalForm(title);
    // Units are counted on the title as given, not on its normal form, so they measure the text
    // the seller has.
    check.units = titleUnits(title);
    check.words = cutter.cut(text);
    const QString own = normalForm(options.brand);
    const WordList must(options.must);
    const auto named = [&](const QString &word) { return word == own || must.contains(word); };

    const bool accessory = std::any_of(check.words.begin(), check.words.end(),
        [&](const QString &word) { return rules.isAccessory(word); });
    // The brands named: the seller's own and the must words' (苹果 names iphone15 too).
    const QString ownBrand = own.isEmpty() ? QString() : rules.brandOf(own, cutter.kinds(own));
    QStringList namedBrands;
    QString deviceBrand;
    for (const QString &word : must.words()) {
        const QString brand = rules.brandOf(word, cutter.kinds(word));
        // The seller's own brand is kept out of deviceBrand, so it does not use up the one device
        // brand an accessory may carry. If several must words have a brand, the last one sets it.
        if (!brand.isEmpty() && word != own) {
            namedBrands.append(brand);
            deviceBrand = brand;
        }
    }
    if (!ownBrand.isEmpty())
        namedBrands.append(ownBrand);
    for (qsizetype i = 0; i < check.words.size(); ++i) {
        const QString &word = check.words[i];
        const WordKinds kinds = cutter.kinds(word);
        for (qsizetype j = 0; j < check.words.size(); ++j) {
            // Of two equal words the later one reports the repeat, by j < i. A word inside a
            // different, longer one is reported wherever that stands: 枸杞 beside 黑枸杞.
            if (j != i && (j < i || check.words[j] != word) && check.words[j].contains(word))
                appendOnce(check.repeated, word);
        }
        if (isTitlePiece(word, kinds) && !stopWords.contains(word))
            appendOnce(check.pieces, word);
        const QString bannedWord = banned.firstMatch(word);
        if (!bannedWord.isEmpty())
            appendOnce(check.banned, bannedWord);
        // Words named in the options skip only the store and brand checks; repeats, pieces and
        // banned words are reported for them as well.
        if (named(word))
            continue;
        if (kinds.testFlag(WordKind::Shop))
            appendOnce(check.storeWords, word);
        // A word that is a product too (苹果) is a brand beside another product word only.
        const QString brand = rules.brandOf(word, kinds);
        const bool product = kinds.testFlag(WordKind::Category)
            && std::none_of(check.words.begin(), check.words.end(), [&](const QString &other) {
                   return other != word && cutter.kinds(other).testFlag(WordKind::Category);
               });
        if (brand.isEmpty() || product || namedBrands.contains(brand))
            continue;
        // In an accessory's title the first unnamed brand takes the free device place, and further
        // words of that brand pass. A word of a second brand is then a rival.
        if (accessory && (deviceBrand.isEmpty() || deviceBrand == brand))
            deviceBrand = brand;
        else
            appendOnce(check.rivalBrands, word);
    }

    check.coverage = titleCoverage(table, text);
    QList<qsizetype> open;
    QList<qsizetype> held;
    for (qsizetype k = 0; k < table.keywords.size(); ++k) {
        // A keyword without words is neither held nor open, so it never shows up as missed.
        if (table.keywords[k].words.isEmpty())
            continue;
        (covers(text, table.keywords[k]) ? held : open).append(k);
    }
    // Stable, so equally hot keywords stay in the order they were first listed.
    std::stable_sort(open.begin(), open.end(), [&](qsizetype a, qsizetype b) {
        return table.keywords[a].keyword.heat > table.keywords[b].keyword.heat;
    });
    check.missed = open.mid(0, kMissedKeywords);

    // The swap: each word out in turn (or none), each hot root word in, the most heat gained.
    if (table.totalHeat <= 0)
        return check;
    // The empty entry stands for taking nothing out and comes first, so on equal gain a plain
    // addition wins over a replacement.
    QStringList outs{QString()};
    for (const QString &word : std::as_const(check.words)) {
        if (!named(word) && !outs.contains(word))
            outs.append(word);
    }
    // Starting just above zero keeps a rounding remainder from passing for a gain. The strict
    // comparison below keeps the first of equal swaps, which for one word out is the one with the
    // hotter root.
    double bestGain = 1e-12;
    for (const QString &out : std::as_const(outs)) {
        QStringList rest = check.words;
        if (!out.isEmpty())
            rest.removeAll(out);
        const QString restText = joined(rest);
        double lost = 0;
        for (qsizetype k : std::as_const(held)) {
            // Coverage is tested again on the remaining text, since a keyword may survive the
            // removal when its word also stands inside another word.
            if (!covers(restText, table.keywords[k]))
                lost += table.keywords[k].keyword.heat;
        }
        for (qsizetype r = 0; r < std::min(kSwapCandidates, table.roots.size()); ++r) {
            const RootWord &root = table.roots[r];
            const QString &in = root.word;
            if (in == out || restText.contains(in) || root.isBanned()
                || isTitlePiece(in, root.kinds) || root.kinds.testFlag(WordKind::Shop)
                || (!rules.brandOf(in, root.kinds).isEmpty() && !named(in)))
                continue;
            // A candidate that contains a remaining word would repeat it. Two words that exclude
            // each other may still stand together when some keyword holds both, as buyers then
            // type them so.
            const bool clash = std::any_of(rest.begin(), rest.end(), [&](const QString &word) {
                return in.contains(word)
                    || (rules.exclusive(in, word) && !word.contains(in)
                        && !joinedByKeyword(table, root, word));
            });
            if (clash)
                continue;
            const QString swapped = joined(rest + QStringList{in});
            if (titleUnits(swapped) > options.budget)
                continue;
            // The remaining text does not contain the new word, so none of its keywords was
            // covered there and all the heat they bring counts. A keyword the old title held is in
            // lost as well and cancels out.
            double gained = 0;
            for (qsizetype k : root.keywordIndexes) {
                if (covers(swapped, table.keywords[k]))
                    gained += table.keywords[k].keyword.heat;
            }
            // With a total heat of 10, 3 gained and 1 lost give 0.2, so a coverage of 0.5 becomes
            // 0.7.
            const double gain = (gained - lost) / table.totalHeat;
            if (gain > bestGain) {
                bestGain = gain;
                check.swap = TitleSwap{out, in, check.coverage + gain};
            }
        }
    }
    return check;
}

} // namespace queyu
