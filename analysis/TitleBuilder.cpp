#include "TitleBuilder.h"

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

Place placeOf(const RootWordTable &table, const RootWord &root)
{
    // The root's keywords are sorted hottest first, ties in table order.
    const qsizetype hottest = root.keywordIndexes.front();
    const AnalysedKeyword &keyword = table.keywords[hottest];
    return {-keyword.keyword.heat, hottest, keyword.words.indexOf(root.word)};
}

QString joinWords(const QList<TitleWord> &words)
{
    QString text;
    for (const TitleWord &word : words) {
        if (!text.isEmpty() && isLatinOrDigit(lastCode(text))
            && isLatinOrDigit(firstCode(word.word)))
            text += u' ';
        text += word.word;
    }
    return text;
}

// The share of all heat held by the keywords every word of which occurs in text.
double coverageOf(const RootWordTable &table, const QString &text)
{
    if (table.totalHeat <= 0)
        return 0;
    double covered = 0;
    for (const AnalysedKeyword &keyword : table.keywords) {
        if (keyword.words.isEmpty())
            continue;
        const bool all = std::all_of(keyword.words.begin(), keyword.words.end(),
            [&](const QString &word) { return text.contains(word); });
        if (all)
            covered += keyword.keyword.heat;
    }
    return covered / table.totalHeat;
}

} // namespace

int titleUnits(QStringView text)
{
    int units = 0;
    for (char32_t code : text.toUcs4())
        units += code < 0x80 ? 1 : 2;
    return units;
}

TitleBuilding buildTitle(const RootWordTable &table, const TitleOptions &options)
{
    TitleBuilding building;
    if (options.budget < 1) {
        building.error = Tr::tr("the budget must be at least 1 unit, not %1").arg(options.budget);
        return building;
    }
    const WordList must(options.must);
    const WordList avoid(options.avoid);
    for (const QString &word : must.words()) {
        const QString avoided = avoid.firstMatch(word);
        if (!avoided.isEmpty()) {
            building.error
                = QStringLiteral("\"%1\" is both a word to use and one to avoid (\"%2\")")
                      .arg(word, avoided);
            return building;
        }
    }

    QHash<QString, const RootWord *> roots;
    roots.reserve(table.roots.size());
    for (const RootWord &root : table.roots)
        roots.insert(root.word, &root);
    QHash<QString, Place> places;
    for (qsizetype i = 0; i < must.words().size(); ++i) {
        const RootWord *root = roots.value(must.words()[i]);
        places.insert(must.words()[i],
            root ? placeOf(table, *root) : Place{std::numeric_limits<double>::infinity(), 0, i});
    }
    const auto heatOf = [&](const QString &word) {
        const RootWord *root = roots.value(word);
        return root ? root->heat : 0.0;
    };
    const auto ordered = [&](QList<TitleWord> words) {
        std::stable_sort(words.begin(), words.end(), [&](const TitleWord &a, const TitleWord &b) {
            return places.value(a.word) < places.value(b.word);
        });
        return words;
    };

    QList<TitleWord> chosen;
    QSet<QString> taken;
    for (const QString &word : must.words()) {
        chosen.append({word, heatOf(word), true});
        taken.insert(word);
    }
    const int mustUnits = titleUnits(joinWords(ordered(chosen)));
    if (mustUnits > options.budget) {
        building.error = Tr::tr("the words that must be in take %1 units, more than the "
                                "budget of %2")
                             .arg(mustUnits)
                             .arg(options.budget);
        return building;
    }

    struct Candidate
    {
        const RootWord *root;
        int units;
        double perUnit;
    };
    QList<Candidate> candidates;
    for (const RootWord &root : table.roots) {
        if (!taken.contains(root.word) && !avoid.matches(root.word) && !root.isBanned()) {
            const int wordUnits = titleUnits(root.word);
            candidates.append({&root, wordUnits, root.heat / wordUnits});
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.perUnit != b.perUnit)
            return a.perUnit > b.perUnit;
        return a.root->word < b.root->word;
    });
    int units = mustUnits;
    for (const Candidate &candidate : std::as_const(candidates)) {
        const RootWord *root = candidate.root;
        // A word cannot take fewer units than its own (and a separator may come with it).
        if (units + candidate.units > options.budget)
            continue;
        // A word the title already holds (枸杞 after 枸杞子) would add units and nothing else.
        const auto holds = [&](const TitleWord &word) { return word.word.contains(root->word); };
        if (std::any_of(chosen.begin(), chosen.end(), holds))
            continue;
        QList<TitleWord> trial = chosen;
        trial.append({root->word, root->heat, false});
        places.insert(root->word, placeOf(table, *root));
        const int trialUnits = titleUnits(joinWords(ordered(trial)));
        if (trialUnits > options.budget)
            continue;
        chosen = std::move(trial);
        units = trialUnits;
    }

    building.title = composeTitle(table, std::move(chosen));
    return building;
}

Title composeTitle(const RootWordTable &table, QList<TitleWord> words)
{
    QHash<QString, Place> places;
    for (qsizetype i = 0; i < words.size(); ++i) {
        TitleWord &word = words[i];
        const RootWord *root = table.find(word.word);
        word.heat = root ? root->heat : 0.0;
        places.insert(word.word,
            root && !root->keywordIndexes.isEmpty()
                ? placeOf(table, *root)
                : Place{std::numeric_limits<double>::infinity(), 0, i});
    }
    std::stable_sort(words.begin(), words.end(), [&](const TitleWord &a, const TitleWord &b) {
        return places.value(a.word) < places.value(b.word);
    });
    Title title;
    title.text = joinWords(words);
    title.units = titleUnits(title.text);
    title.coverage = coverageOf(table, title.text);
    title.words = std::move(words);
    return title;
}

} // namespace queyu

namespace queyu {

TitleCandidates buildTitles(const RootWordTable &table, const TitleOptions &options, int count)
{
    Q_UNUSED(count);
    TitleCandidates candidates;
    TitleBuilding building = buildTitle(table, options);
    if (building.title)
        candidates.titles.append(*building.title);
    candidates.error = building.error;
    return candidates;
}

} // namespace queyu
