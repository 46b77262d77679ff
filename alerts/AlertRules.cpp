/*
 * Converts alert rules to and from JSON, parses the text form of a drop, and matches rules against
 * two radars that the caller has computed. evaluateAlertRules() looks for new keywords and roots
 * in the wide window, where earlier runs show whether something is new, and for gone or fallen
 * keywords in the last two runs. A smaller place is better, and 0 means not listed. Nothing is
 * kept between calls, so the result depends on the arguments alone.
 */
#include "AlertRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace queyu {

QString AlertRules::toJson() const
{
    QJsonObject object;
    object[QLatin1String("new")] = anyNew;
    object[QLatin1String("words")] = QJsonArray::fromStringList(words);
    object[QLatin1String("root")] = newRoot;
    QJsonArray dropArray;
    for (const AlertDrop &drop : drops)
        dropArray.append(QJsonObject{
            {QLatin1String("keyword"), drop.keyword}, {QLatin1String("place"), drop.place}});
    object[QLatin1String("drops")] = dropArray;
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<AlertRules> AlertRules::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Only text that is not a JSON object is refused; a member that is missing or of the wrong
    // type reads as false, empty or 0.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    AlertRules rules;
    rules.anyNew = object.value(QLatin1String("new")).toBool();
    rules.newRoot = object.value(QLatin1String("root")).toBool();
    // An empty word is left out because contains() would find it in every keyword, making each new
    // keyword a hit.
    for (const QJsonValue &word : object.value(QLatin1String("words")).toArray())
        if (word.isString() && !word.toString().isEmpty())
            rules.words.append(word.toString());
    for (const QJsonValue &value : object.value(QLatin1String("drops")).toArray()) {
        const QJsonObject drop = value.toObject();
        const QString keyword = drop.value(QLatin1String("keyword")).toString();
        // A negative place becomes 0, which watches only for the keyword being gone.
        if (!keyword.isEmpty())
            rules.drops.append({keyword, std::max(0, drop.value(QLatin1String("place")).toInt())});
    }
    return rules;
}

std::optional<AlertDrop> AlertRules::parseDrop(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The last @ splits the text, so a keyword may hold one itself: "a@b@3" gives keyword "a@b"
    // and place 3.
    const qsizetype at = trimmed.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return trimmed.isEmpty() ? std::nullopt : std::optional(AlertDrop{trimmed, 0});
    const QString keyword = trimmed.left(at).trimmed();
    bool ok = false;
    const int place = trimmed.mid(at + 1).toInt(&ok);
    // An explicit place must be 1 or more, so "KW@0" and "KW@" are refused; 0 comes only from
    // leaving out the @.
    if (keyword.isEmpty() || !ok || place < 1)
        return std::nullopt;
    return AlertDrop{keyword, place};
}

namespace {

// Whether a root was held by no keyword in any run before the latest one and is among the
// hottest of the latest.
QStringList newHotRoots(const RadarName &name)
{
    QList<const RadarRoot *> roots;
    // Both lists are joined, so that the ranking below covers all the roots listed under the name.
    // The test for an empty heat also protects constLast() here and cend() - 1 further down.
    for (const QList<RadarRoot> *list : {&name.hotter, &name.cooler})
        for (const RadarRoot &root : *list)
            if (!root.heat.isEmpty() && root.heat.constLast() > 0)
                roots.append(&root);
    std::stable_sort(roots.begin(), roots.end(), [](const RadarRoot *a, const RadarRoot *b) {
        return a->heat.constLast() > b->heat.constLast();
    });
    QStringList found;
    for (qsizetype i = 0; i < roots.size() && i < AlertRules::kHotRoots; ++i) {
        const QList<double> &heat = roots[i]->heat;
        // The latest value is left out of the test: heat {0, 0, 3} is new, {0, 1, 3} is not. A
        // root that is not new still uses up one of the kHotRoots ranks.
        if (std::all_of(heat.cbegin(), heat.cend() - 1, [](double h) { return h == 0; })
            && !found.contains(roots[i]->word))
            found.append(roots[i]->word);
    }
    return found;
}

} // namespace

QList<AlertHit> evaluateAlertRules(
    const Radar &window, const Radar &lastTwo, const AlertRules &rules)
{
    QList<AlertHit> hits;
    for (const RadarName &name : window.names) {
        for (const RadarKeyword &keyword : name.keywords) {
            if (keyword.kind != RadarClass::New)
                continue;
            // With no places the index is -1, for which value() returns 0 instead of failing.
            const int place = keyword.places.value(keyword.places.size() - 1);
            // anyNew covers the words rule as well, so each new keyword gives one hit and not a
            // second for its word.
            if (rules.anyNew) {
                hits.append({AlertReason::NewKeyword, name.name, keyword.keyword, {}, place, 0});
                continue;
            }
            for (const QString &word : rules.words)
                if (keyword.keyword.contains(word, Qt::CaseInsensitive)) {
                    hits.append(
                        {AlertReason::NewWithWord, name.name, keyword.keyword, word, place, 0});
                    // One hit per keyword, for the first of the words it holds.
                    break;
                }
        }
        if (rules.newRoot)
            for (const QString &root : newHotRoots(name))
                hits.append({AlertReason::NewRoot, name.name, root, {}, 0, 0});
    }
    if (rules.drops.isEmpty())
        return hits;
    for (const RadarName &name : lastTwo.names) {
        for (const AlertDrop &drop : rules.drops) {
            const auto found = std::find_if(name.keywords.cbegin(), name.keywords.cend(),
                [&](const RadarKeyword &k) { return k.keyword == drop.keyword; });
            // A change needs two runs to compare, and a keyword the radar does not list cannot be
            // judged.
            if (found == name.keywords.cend() || found->places.size() < 2)
                continue;
            const int latest = found->places.constLast();
            const int before = found->places[found->places.size() - 2];
            // It was absent in the run before too, so its absence now is no news and a return is
            // no fall.
            if (before == 0)
                continue;
            if (latest == 0)
                hits.append({AlertReason::Gone, name.name, drop.keyword, {}, 0, drop.place});
            else if (drop.place > 0 && before <= drop.place && latest > drop.place)
                hits.append({AlertReason::Fell, name.name, drop.keyword, {}, latest, drop.place});
        }
    }
    return hits;
}

} // namespace queyu
