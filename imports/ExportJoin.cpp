/*
 * Matches the keywords of a run with the rows of an export by joinKey(). joinExport() indexes the
 * rows by key, lets each run keyword claim at most one, then appends the rows left over. An entry
 * goes into exportRows for every keyword, matched or not, so the two lists stay in step.
 */
#include "ExportJoin.h"

#include "NormalForm.h"

#include <QHash>

namespace queyu {

QString joinKey(QStringView keyword)
{
    QString key = normalForm(keyword);
    key.remove(u' ');
    return key;
}

JoinedKeywords joinExport(QList<KeywordHeat> run, const ExportTable &table)
{
    JoinedKeywords joined;
    QHash<QString, qsizetype> rows;
    rows.reserve(table.keywords.size());
    // insert() would let a later row replace an earlier one of the same key; exportTableOf() has
    // already dropped such repeats by the same key.
    for (qsizetype r = 0; r < table.keywords.size(); ++r)
        rows.insert(joinKey(table.keywords.at(r)), r);
    QList<bool> used(table.keywords.size(), false);
    joined.runKeywords = run.size();
    joined.exportRows.reserve(run.size() + table.keywords.size());
    for (const KeywordHeat &keyword : std::as_const(run)) {
        // A normal form already at hand saves computing it again; it still holds spaces, which the
        // key must not.
        QString key = keyword.normal.isEmpty() ? joinKey(keyword.keyword) : keyword.normal;
        key.remove(u' ');
        qsizetype row = rows.value(key, -1);
        if (row >= 0 && used.at(row)) // two spellings of one keyword: the first one has it
            row = -1;
        joined.exportRows.append(row);
        if (row >= 0) {
            used[row] = true;
            ++joined.matched;
        }
    }
    joined.keywords = std::move(run);
    for (qsizetype r = 0; r < table.keywords.size(); ++r) {
        if (used.at(r))
            continue;
        KeywordHeat keyword;
        keyword.keyword = table.keywords.at(r);
        // Unlike the join key, this form keeps its spaces.
        keyword.normal = normalForm(keyword.keyword);
        joined.keywords.append(std::move(keyword));
        joined.exportRows.append(r);
    }
    return joined;
}

QStringList namesSharedWith(const ExportTable &table, const QStringList &names)
{
    QStringList keys;
    keys.reserve(table.keywords.size());
    for (const QString &keyword : table.keywords)
        keys.append(joinKey(keyword));
    QStringList shared;
    for (const QString &name : names) {
        const QString key = joinKey(name);
        // Every string contains the empty one, so a blank name would count as shared.
        if (key.isEmpty())
            continue;
        for (const QString &keyword : std::as_const(keys)) {
            if (keyword.contains(key)) {
                shared.append(name);
                break;
            }
        }
    }
    return shared;
}

} // namespace queyu
