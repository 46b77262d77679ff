/*
 * Turns the differences between two runs into UTF-8 bytes, either as a translated text for reading
 * or as tsv, csv or jsonl rows. writeHistoryDiff() sends the text format to readable() and, for
 * the others, walks queries, then changes, then the rows that rowsOf() makes of each change.
 * historyDiffRowCount() counts through the same rowsOf(), so its number follows the tables. Only
 * the changes by query are written: diff.names is not read here.
 */
#include "HistoryDiffWriter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace queyu {

namespace {

// The text format is for people: it speaks the user's language. The other formats are data.
struct Tr
{
    // Gives Tr a static tr() that looks strings up under the context HistoryDiffWriter; under
    // another context name the existing translations would no longer be found.
    Q_DECLARE_TR_FUNCTIONS(HistoryDiffWriter)
};

// The order is a contract: cells() lists its values in this order and jsonLine() takes its keys by
// index, so a column added or moved here must be changed in both.
const QStringList kColumns{QStringLiteral("query"), QStringLiteral("change"),
    QStringLiteral("keyword"), QStringLiteral("old_position"), QStringLiteral("new_position"),
    QStringLiteral("old_count"), QStringLiteral("new_count")};

// One row of a table: the change's kind and what applies to it.
struct ChangeRow
{
    QString kind;
    int oldPosition = 0; // 0: does not apply
    int newPosition = 0;
    QString oldCount; // null: does not apply, or the service gave none
    QString newCount;
};

// A new or dropped keyword gives one row and returns early, which loses nothing: it lacks one of
// the positions a move needs, and the comparison sets countChanged only for keywords listed in
// both answers. A keyword going from place 3 to 1 with its count from 5 to 7 gives two rows,
// "moved" and "count", each holding all four values.
QList<ChangeRow> rowsOf(const KeywordChange &change)
{
    if (change.isNew())
        return {{QStringLiteral("new"), 0, change.newPosition, {}, change.newCount}};
    if (change.isDropped())
        return {{QStringLiteral("dropped"), change.oldPosition, 0, change.oldCount, {}}};
    QList<ChangeRow> rows;
    if (change.isMoved())
        rows.append({QStringLiteral("moved"), change.oldPosition, change.newPosition,
            change.oldCount, change.newCount});
    if (change.countChanged)
        rows.append({QStringLiteral("count"), change.oldPosition, change.newPosition,
            change.oldCount, change.newCount});
    return rows;
}

// Places count from 1, so 0 becomes an empty cell instead of a misleading number.
QString positionText(int position)
{
    return position > 0 ? QString::number(position) : QString();
}

QStringList cells(const QString &query, const KeywordChange &change, const ChangeRow &row)
{
    return {query, row.kind, change.keyword, positionText(row.oldPosition),
        positionText(row.newPosition), row.oldCount, row.newCount};
}

QByteArray jsonLine(const QString &query, const KeywordChange &change, const ChangeRow &row,
    const MinedKeywordWriterOptions &options)
{
    // A default QJsonValue is null, so a place of 0 is written as null, not as 0.
    const auto position = [](int p) { return p > 0 ? QJsonValue(p) : QJsonValue(); };
    // Tests for null, not for empty: the {} that rowsOf() puts on the side that does not apply is
    // a null string and becomes JSON null.
    const auto count = [](const QString &c) { return c.isNull() ? QJsonValue() : QJsonValue(c); };
    // QJsonObject keeps its keys sorted, so they come out in alphabetical order, not in that of
    // kColumns.
    const QJsonObject object{
        {kColumns[0], query},
        {kColumns[1], row.kind},
        {kColumns[2], change.keyword},
        {kColumns[3], position(row.oldPosition)},
        {kColumns[4], position(row.newPosition)},
        {kColumns[5], count(row.oldCount)},
        {kColumns[6], count(row.newCount)},
    };
    return jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
}

QString runTitle(const RunInfo &run)
{
    const QString id = QString::number(run.id);
    // Shown in the local time zone, so the same run can read differently on another machine.
    const QString started = run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (run.status == RunStatus::Finished)
        return Tr::tr("run %1 of %2").arg(id, started);
    return Tr::tr("run %1 of %2 (%3)").arg(id, started, runStatusText(run.status));
}

// The queries one run did not answer, which were not compared.
QString notCompared(int queries, const RunInfo &run)
{
    // tr() fills in %n and picks the plural form by it; %1 is left for the run's id.
    return Tr::tr("%n query(s) not answered in run %1: not compared\n", nullptr, queries)
        .arg(run.id);
}

// The counts go in as they were given; readable() passes the finished phrase through
// oneLineText(). From 5 to 7 gives "count 5→7 (+40.0%)". Without a percentage, as when the old
// count is 0 or no number, the brackets are left out.
QString countChange(const KeywordChange &change)
{
    const auto shown
        = [](const QString &count) { return count.isEmpty() ? Tr::tr("none") : count; };
    QString text = Tr::tr("count %1→%2").arg(shown(change.oldCount), shown(change.newCount));
    // Only the plus sign is added by hand, since a negative number brings its own minus: 8 to 6
    // gives (-25.0%).
    if (change.changePercent)
        text += QStringLiteral(" (%1%2%)")
                    .arg(*change.changePercent >= 0 ? QStringLiteral("+") : QString())
                    .arg(*change.changePercent, 0, 'f', 1);
    return text;
}

QByteArray readable(
    const HistoryDiff &diff, const RunInfo &oldRun, const RunInfo &newRun, bool escapeControls)
{
    const auto shown
        = [escapeControls](const QString &text) { return oneLineText(text, escapeControls); };
    QString out = QStringLiteral("%1 → %2\n").arg(runTitle(oldRun), runTitle(newRun));
    for (const QueryDiff &query : diff.queries) {
        out += u'\n' + shown(query.query) + u'\n';
        for (const KeywordChange &change : query.changes) {
            const QString keyword = shown(change.keyword);
            if (change.isNew()) {
                out += change.newCount.isEmpty()
                    ? QStringLiteral("  + %1 (%2)\n").arg(keyword).arg(change.newPosition)
                    : Tr::tr("  + %1 (%2, count %3)\n")
                          .arg(
                              keyword, QString::number(change.newPosition), shown(change.newCount));
            } else if (change.isDropped()) {
                out += Tr::tr("  - %1 (was %2)\n").arg(keyword).arg(change.oldPosition);
            } else if (change.isMoved()) {
                // One line tells both the move and the count change, as in "~ kw 3→1, count 5→7
                // (+40.0%)", where the tables have two rows. The plain count branch below is
                // therefore reached only by keywords that kept their place.
                out += QStringLiteral("  ~ %1 %2→%3%4\n")
                           .arg(keyword)
                           .arg(change.oldPosition)
                           .arg(change.newPosition)
                           .arg(change.countChanged
                                   ? QStringLiteral(", ") + shown(countChange(change))
                                   : QString());
            } else if (change.countChanged) {
                out += QStringLiteral("  * %1 %2\n").arg(keyword, shown(countChange(change)));
            }
        }
    }
    // These totals count changes, not lines: a keyword that moved and changed its count adds to
    // both numbers.
    const ChangeTotals totals = totalChanges(diff.queries);
    if (diff.queries.isEmpty())
        out += Tr::tr("\nno changes\n");
    else
        out += Tr::tr("\n%1 new, %2 dropped, %3 moved, %4 in %n query(s)\n", nullptr,
            int(diff.queries.size()))
                   .arg(totals.added)
                   .arg(totals.dropped)
                   .arg(totals.moved)
                   .arg(Tr::tr("%n count(s) changed", nullptr, totals.counts));
    if (diff.notAnsweredInNew > 0)
        out += notCompared(diff.notAnsweredInNew, newRun);
    if (diff.notAnsweredInOld > 0)
        out += notCompared(diff.notAnsweredInOld, oldRun);
    return out.toUtf8();
}

} // namespace

std::optional<HistoryDiffFormat> historyDiffFormatFromName(QStringView name)
{
    const QStringList names = historyDiffFormatNames();
    // The index in the list is cast to the enum, so historyDiffFormatNames() must keep the
    // enumerators' order: "csv" is at 2, which is Csv. The match is exact, upper and lower case
    // included.
    const qsizetype index = names.indexOf(name.toString());
    if (index < 0)
        return std::nullopt;
    return HistoryDiffFormat(index);
}

QStringList historyDiffFormatNames()
{
    return {QStringLiteral("text"), QStringLiteral("tsv"), QStringLiteral("csv"),
        QStringLiteral("jsonl")};
}

QByteArray writeHistoryDiff(const HistoryDiff &diff, const RunInfo &oldRun, const RunInfo &newRun,
    HistoryDiffFormat format, const MinedKeywordWriterOptions &options)
{
    if (format == HistoryDiffFormat::Text)
        return readable(diff, oldRun, newRun, options.escapeControls);
    // The tsv and csv header is written before the changes are looked at, so a diff without
    // changes still gives a header line; jsonl then gives no bytes at all.
    QByteArray out;
    if (format == HistoryDiffFormat::Tsv)
        out += tsvRow(kColumns, options);
    else if (format == HistoryDiffFormat::Csv)
        out += csvRow(kColumns, options);
    for (const QueryDiff &query : diff.queries) {
        for (const KeywordChange &change : query.changes) {
            for (const ChangeRow &row : rowsOf(change)) {
                switch (format) {
                case HistoryDiffFormat::Tsv:
                    out += tsvRow(cells(query.query, change, row), options);
                    break;
                case HistoryDiffFormat::Csv:
                    out += csvRow(cells(query.query, change, row), options);
                    break;
                case HistoryDiffFormat::Jsonl:
                    out += jsonLine(query.query, change, row, options);
                    break;
                case HistoryDiffFormat::Text:
                    break;
                }
            }
        }
    }
    return out;
}

qsizetype historyDiffRowCount(const HistoryDiff &diff)
{
    // The header line is not counted, and a keyword that moved and changed its count adds 2.
    qsizetype rows = 0;
    for (const QueryDiff &query : diff.queries) {
        for (const KeywordChange &change : query.changes)
            rows += rowsOf(change).size();
    }
    return rows;
}

} // namespace queyu
