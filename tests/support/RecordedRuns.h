#pragma once

#include "HistoryWriter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace queyu::test {

// Records a mining run of names into writer, started at started, with one answered query per
// entry of answers: the query text (of the first name) and its keywords in order, each written
// "keyword:count" (the count empty when nothing follows the colon). Ends the run with end, or
// leaves it running. Returns its id; 0 when it could not be begun.
inline qint64 recordRun(HistoryWriter &writer, const QStringList &names,
    const QList<std::pair<QString, QStringList>> &answers, const QDateTime &started,
    std::optional<RunStatus> end = RunStatus::Finished)
{
    const qint64 id
        = writer.beginRun(RunKind::Mining, names, {}, QStringLiteral("digest"), started);
    int index = 0;
    for (const auto &[text, keywords] : answers) {
        QueryResult result;
        result.httpStatus = 200;
        for (const QString &keyword : keywords) {
            const QStringList parts = keyword.split(u':');
            result.suggestions.append(Suggestion{parts.at(0), parts.value(1)});
        }
        // The query descends from the name it starts with (the first name when none).
        QString seed = names.value(0);
        for (const QString &name : names) {
            if (text.startsWith(name)) {
                seed = name;
                break;
            }
        }
        writer.recordQuery(id, MinedQuery{seed, text, 0, index++}, result);
    }
    if (id && end)
        writer.endRun(id, *end);
    return id;
}

} // namespace queyu::test
