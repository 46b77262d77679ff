#include "TitleBuilder.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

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

// Where a word goes in the title: (rank of the hottest keyword that holds it, its place in that
// keyword's words); must words held by no keyword after all, in their order.
using Place = std::pair<qsizetype, qsizetype>;

QHash<QString, Place> wordPlaces(const RootWordTable &table)
{
    QList<qsizetype> byHeat(table.keywords.size());
    for (qsizetype i = 0; i < byHeat.size(); ++i)
        byHeat[i] = i;
    std::stable_sort(byHeat.begin(), byHeat.end(), [&](qsizetype a, qsizetype b) {
        return table.keywords[a].keyword.heat > table.keywords[b].keyword.heat;
    });
    QHash<QString, Place> places;
    for (qsizetype rank = 0; rank < byHeat.size(); ++rank) {
        const QStringList &words = table.keywords[byHeat[rank]].words;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (!places.contains(words[i]))
                places.insert(words[i], {rank, i});
        }
    }
    return places;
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
        building.error
            = QStringLiteral("the budget must be at least 1 unit, not %1").arg(options.budget);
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

    QHash<QString, Place> places = wordPlaces(table);
    QHash<QString, double> heat;
    for (const RootWord &root : table.roots)
        heat.insert(root.word, root.heat);
    for (qsizetype i = 0; i < must.words().size(); ++i) {
        if (!places.contains(must.words()[i]))
            places.insert(must.words()[i], {std::numeric_limits<qsizetype>::max(), i});
    }
    const auto ordered = [&](QList<TitleWord> words) {
        std::stable_sort(words.begin(), words.end(), [&](const TitleWord &a, const TitleWord &b) {
            return places.value(a.word) < places.value(b.word);
        });
        return words;
    };

    QList<TitleWord> chosen;
    QSet<QString> taken;
    for (const QString &word : must.words()) {
        chosen.append({word, heat.value(word), true});
        taken.insert(word);
    }
    const int mustUnits = titleUnits(joinWords(ordered(chosen)));
    if (mustUnits > options.budget) {
        building.error = QStringLiteral("the words that must be in take %1 units, more than the "
                                        "budget of %2")
                             .arg(mustUnits)
                             .arg(options.budget);
        return building;
    }

    QList<const RootWord *> candidates;
    for (const RootWord &root : table.roots) {
        if (!taken.contains(root.word) && !avoid.matches(root.word) && !root.isBanned())
            candidates.append(&root);
    }
    const auto perUnit = [](const RootWord *root) { return root->heat / titleUnits(root->word); };
    std::sort(candidates.begin(), candidates.end(), [&](const RootWord *a, const RootWord *b) {
        const double left = perUnit(a);
        const double right = perUnit(b);
        if (left != right)
            return left > right;
        return a->word < b->word;
    });
    int units = mustUnits;
    for (const RootWord *root : std::as_const(candidates)) {
        // A word cannot take fewer units than its own (and a separator may come with it).
        if (units + titleUnits(root->word) > options.budget)
            continue;
        // A word the title already holds (枸杞 after 枸杞子) would add units and nothing else.
        const auto holds = [&](const TitleWord &word) { return word.word.contains(root->word); };
        if (std::any_of(chosen.begin(), chosen.end(), holds))
            continue;
        QList<TitleWord> trial = chosen;
        trial.append({root->word, root->heat, false});
        const int trialUnits = titleUnits(joinWords(ordered(trial)));
        if (trialUnits > options.budget)
            continue;
        chosen = std::move(trial);
        units = trialUnits;
    }

    Title title;
    title.words = ordered(chosen);
    title.text = joinWords(title.words);
    title.units = titleUnits(title.text);
    double covered = 0;
    for (const AnalysedKeyword &keyword : table.keywords) {
        if (keyword.words.isEmpty())
            continue;
        const bool all = std::all_of(keyword.words.begin(), keyword.words.end(),
            [&](const QString &word) { return title.text.contains(word); });
        if (all)
            covered += keyword.keyword.heat;
    }
    title.coverage = table.totalHeat > 0 ? covered / table.totalHeat : 0;
    building.title = std::move(title);
    return building;
}

} // namespace queyu
