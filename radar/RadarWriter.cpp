/*
 * Turns a computed radar into output: text for people, TSV, CSV or JSON lines, and a workbook
 * sheet. The tables and the sheet share one path: radarRows() flattens the radar into rows that
 * point into it, and cells() turns a row into strings in the order of kColumns, which each format
 * then quotes, converts or retitles. The text format walks the radar itself, grouped by name and
 * class, and borrows only the trail and number helpers. Column positions are therefore a contract
 * between kColumns, cells(), jsonLine() and radarXlsxTable().
 */
#include "RadarWriter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace queyu {

namespace {

// The text format is for people: it speaks the user's language. The other formats are data.
struct Tr
{
    // Gives the free functions here a tr() with the translation context RadarWriter.
    Q_DECLARE_TR_FUNCTIONS(RadarWriter)
};

// cells() must yield its values in this order and number. jsonLine() and the workbook sheet also
// pick columns by index: 0 to 2 are text, 3 is the trail, the rest are numbers.
const QStringList kColumns{QStringLiteral("name"), QStringLiteral("class"), QStringLiteral("word"),
    QStringLiteral("trail"), QStringLiteral("best_before"), QStringLiteral("best_recent"),
    QStringLiteral("queries_before"), QStringLiteral("queries_recent"),
    QStringLiteral("heat_before"), QStringLiteral("heat_recent"), QStringLiteral("change_percent")};

QString heatValue(double heat)
{
    return QString::number(heat, 'f', 4);
}

QString placeText(int place)
{
    // Not "-": a cell that starts with one reads as a formula to a spreadsheet.
    return place > 0 ? QString::number(place) : QStringLiteral("—");
}

// One entry per run, separated by spaces: places 0, 7, 3 give "— 7 3", heats 0 and 1.256 give
// "0.00 1.26". The two decimals keep the trail short; the heat columns carry four.
QString trailText(const RadarRow &row)
{
    QStringList parts;
    if (row.keyword) {
        for (int place : row.keyword->places)
            parts.append(placeText(place));
    } else {
        for (double heat : row.root->heat)
            parts.append(QString::number(heat, 'f', 2));
    }
    return parts.join(u' ');
}

std::optional<double> changeOf(const RadarRow &row)
{
    return row.keyword ? row.keyword->changePercent : row.root->changePercent;
}

// The cells of a row; null where a value does not apply.
QStringList cells(const RadarRow &row)
{
    const auto place = [](int p) { return p > 0 ? QString::number(p) : QString(); };
    const auto queries = [&row](int q) {
        return row.keyword && (row.keyword->placeBefore || row.keyword->placeRecent)
            ? QString::number(q)
            : QString();
    };
    const std::optional<double> change = changeOf(row);
    // The first four columns apply to keywords and roots alike; the branches below must each add
    // six more before the change, with empty ones holding the place of the other kind's columns.
    QStringList values{row.name->name, radarRowKind(row),
        row.keyword ? row.keyword->keyword : row.root->word, trailText(row)};
    if (row.keyword) {
        const RadarKeyword &keyword = *row.keyword;
        // A query count is shown only beside a place. A new keyword has placeBefore 0, so both its
        // "before" cells stay empty instead of reading 0; a vanished one leaves both "recent"
        // cells empty.
        values << place(keyword.placeBefore) << place(keyword.placeRecent)
               << (keyword.placeBefore ? queries(keyword.queriesBefore) : QString())
               << (keyword.placeRecent ? queries(keyword.queriesRecent) : QString()) << QString()
               << QString();
    } else {
        values << QString() << QString() << QString() << QString()
               << heatValue(row.root->heatBefore) << heatValue(row.root->heatRecent);
    }
    values << (change ? QString::number(*change, 'f', 1) : QString());
    return values;
}

QByteArray jsonLine(const RadarRow &row, const MinedKeywordWriterOptions &options)
{
    const QStringList values = cells(row);
    // QJsonObject keeps its keys sorted, so the fields come out in alphabetical order and not in
    // that of kColumns.
    QJsonObject object;
    for (qsizetype i = 0; i < kColumns.size(); ++i) {
        const QString &value = values[i];
        if (i == 3) {
            // The trail is rebuilt from the row as an array instead of taken from its cell, whose
            // text is joined and rounded to two decimals. A run that did not list the keyword
            // becomes null, so places 0, 7, 3 give [null,7,3].
            QJsonArray trail;
            if (row.keyword) {
                for (int place : row.keyword->places)
                    trail.append(place > 0 ? QJsonValue(place) : QJsonValue());
            } else {
                for (double heat : row.root->heat)
                    trail.append(heatValue(heat).toDouble());
            }
            object.insert(kColumns[i], trail);
        } else if (i < 3) {
            object.insert(kColumns[i], value);
        } else {
            // The test is for a null string, which cells() uses for a value that does not apply.
            // Numbers pass through their cell text, so heat has at most four decimals and the
            // change one, as in the other tables.
            object.insert(
                kColumns[i], value.isNull() ? QJsonValue() : QJsonValue(value.toDouble()));
        }
    }
    return jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
}

QString runText(qint64 id, const QDateTime &started)
{
    // Starts are held in UTC and shown in the reader's local time.
    return Tr::tr("run %1 of %2")
        .arg(QString::number(id),
            started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString classTitle(RadarClass kind, qsizetype count)
{
    switch (kind) {
    case RadarClass::New:
        return Tr::tr("New (%1)").arg(count);
    case RadarClass::Rising:
        return Tr::tr("Rising (%1)").arg(count);
    case RadarClass::Falling:
        return Tr::tr("Falling (%1)").arg(count);
    case RadarClass::Vanished:
        return Tr::tr("Vanished (%1)").arg(count);
    }
    return {};
}

QString keywordLine(const RadarKeyword &keyword, const QString &shownKeyword)
{
    QString move;
    switch (keyword.kind) {
    case RadarClass::New:
        move = QString::number(keyword.placeRecent);
        break;
    case RadarClass::Vanished:
        move = Tr::tr("was %1").arg(keyword.placeBefore);
        break;
    case RadarClass::Rising:
    case RadarClass::Falling:
        // With equal places it was the number of queries that moved, so that is shown: place 4
        // listed by 2 and then 5 queries gives "4, in 2→5 queries". Otherwise the places are:
        // "8→3", or "—→6" for a keyword that had no place before.
        move = keyword.placeBefore == keyword.placeRecent
            ? Tr::tr("%1, in %2→%3 queries")
                  .arg(keyword.placeRecent)
                  .arg(keyword.queriesBefore)
                  .arg(keyword.queriesRecent)
            : QStringLiteral("%1→%2").arg(placeText(keyword.placeBefore)).arg(keyword.placeRecent);
        break;
    }
    // Both values go into one arg() call, which replaces them in a single pass. In chained calls,
    // a keyword that itself contains "%2" would have the move written into it.
    return QStringLiteral("    %1 (%2)").arg(shownKeyword, move);
}

// Names, keywords and root words all pass through shown(), which keeps each on one line, so text
// from the data cannot break the layout of the report.
QByteArray readable(const Radar &radar, bool escapeControls)
{
    const auto shown
        = [escapeControls](const QString &text) { return oneLineText(text, escapeControls); };
    QString out;
    // Must come before first() and last() below, which need a list that is not empty.
    if (radar.runs.isEmpty())
        return Tr::tr("no runs compared\n").toUtf8();
    out += Tr::tr("%n run(s) compared: %1 … %2\n", nullptr, int(radar.runs.size()))
               .arg(runText(radar.runs.first(), radar.started.first()),
                   runText(radar.runs.last(), radar.started.last()));
    out += Tr::tr(
        "over %n query(s) that every one of them answered", nullptr, radar.comparedQueries);
    if (radar.leftOutQueries > 0)
        out += Tr::tr(
            "; %n query(s) answered by only some of them left out", nullptr, radar.leftOutQueries);
    out += u'\n';
    if (radar.otherOptionRuns > 0)
        out += Tr::tr("%n run(s) of these names made with other options left out\n", nullptr,
            radar.otherOptionRuns);
    for (const RadarName &name : radar.names) {
        out += u'\n' + shown(name.name) + u'\n';
        for (RadarClass kind :
            {RadarClass::New, RadarClass::Rising, RadarClass::Falling, RadarClass::Vanished}) {
            out += QStringLiteral("  ") + classTitle(kind, name.count(kind)) + u'\n';
            // The keywords are scanned once per class, so a class without keywords still gets its
            // title with a count of 0.
            for (const RadarKeyword &keyword : name.keywords) {
                if (keyword.kind != kind)
                    continue;
                // Leaves the line open; the trail that follows brings the line break.
                out += keywordLine(keyword, shown(keyword.keyword));
                out += Tr::tr("  places %1\n").arg(trailText(RadarRow{&name, &keyword}));
            }
        }
        for (const bool hotter : {true, false}) {
            const QList<RadarRoot> &roots = hotter ? name.hotter : name.cooler;
            out += QStringLiteral("  ")
                + (hotter ? Tr::tr("Root words gaining heat (%1)")
                          : Tr::tr("Root words losing heat (%1)"))
                      .arg(roots.size())
                + u'\n';
            for (const RadarRoot &root : roots) {
                out += QStringLiteral("    %1 %2→%3")
                           .arg(shown(root.word), heatValue(root.heatBefore),
                               heatValue(root.heatRecent));
                // A root without heat before has no percentage and shows only its two heats; one
                // going from 1.0000 to 1.4000 adds " (+40.0%)".
                if (root.changePercent)
                    out += QStringLiteral(" (%1%)").arg(radarPercentText(*root.changePercent));
                out += Tr::tr("  heat %1\n")
                           .arg(trailText(RadarRow{&name, nullptr, &root, hotter}));
            }
        }
    }
    return out.toUtf8();
}

XlsxCell numberOrEmpty(const QString &text)
{
    if (text.isEmpty())
        return {};
    return XlsxCell{QString(), text.toDouble()};
}

} // namespace

// The loops go by reference because each row stores the address of the element itself; a copy in
// the loop variable would leave the pointers dangling. Changing the radar's lists afterwards can
// invalidate the rows too.
QList<RadarRow> radarRows(const Radar &radar)
{
    QList<RadarRow> rows;
    for (const RadarName &name : radar.names) {
        for (const RadarKeyword &keyword : name.keywords)
            rows.append(RadarRow{&name, &keyword});
        for (const RadarRoot &root : name.hotter)
            rows.append(RadarRow{&name, nullptr, &root, true});
        for (const RadarRoot &root : name.cooler)
            rows.append(RadarRow{&name, nullptr, &root, false});
    }
    return rows;
}

QString radarRowKind(const RadarRow &row)
{
    // A row without a root must have a keyword, as it is dereferenced below unchecked.
    if (row.root)
        return row.hotter ? QStringLiteral("hotter_root") : QStringLiteral("cooler_root");
    switch (row.keyword->kind) {
    case RadarClass::New:
        return QStringLiteral("new");
    case RadarClass::Rising:
        return QStringLiteral("rising");
    case RadarClass::Falling:
        return QStringLiteral("falling");
    case RadarClass::Vanished:
        return QStringLiteral("vanished");
    }
    return {};
}

QString radarPercentText(double percent)
{
    // Negative numbers bring their own sign, and zero counts as a rise: 0 gives "+0.0", -12.34
    // gives "-12.3".
    return (percent >= 0 ? QStringLiteral("+") : QString()) + QString::number(percent, 'f', 1);
}

QByteArray writeRadar(
    const Radar &radar, HistoryDiffFormat format, const MinedKeywordWriterOptions &options)
{
    if (format == HistoryDiffFormat::Text)
        return readable(radar, options.escapeControls);
    // The tables start with a header row in TSV and CSV; JSON lines carry the column names in each
    // object and get none.
    QByteArray out;
    if (format == HistoryDiffFormat::Tsv)
        out += tsvRow(kColumns, options);
    else if (format == HistoryDiffFormat::Csv)
        out += csvRow(kColumns, options);
    for (const RadarRow &row : radarRows(radar)) {
        switch (format) {
        case HistoryDiffFormat::Tsv:
            out += tsvRow(cells(row), options);
            break;
        case HistoryDiffFormat::Csv:
            out += csvRow(cells(row), options);
            break;
        case HistoryDiffFormat::Jsonl:
            out += jsonLine(row, options);
            break;
        // Text has already returned above, so no row gets here.
        case HistoryDiffFormat::Text:
            break;
        }
    }
    return out;
}

XlsxTable radarXlsxTable(const QList<RadarRow> &rows)
{
    XlsxTable sheet;
    sheet.sheetName = QStringLiteral("雷达");
    // The titles stand in the order of kColumns, since the cell function uses the sheet's column
    // number as an index into cells().
    sheet.columns = {{QStringLiteral("名称"), 14}, {QStringLiteral("类别"), 10},
        {QStringLiteral("关键词或词根"), 30}, {QStringLiteral("各次运行"), 24},
        {QStringLiteral("之前最佳排名"), 12}, {QStringLiteral("最近最佳排名"), 12},
        {QStringLiteral("之前查询数"), 10}, {QStringLiteral("最近查询数"), 10},
        {QStringLiteral("之前热度"), 10}, {QStringLiteral("最近热度"), 10},
        {QStringLiteral("变化 %"), 10}};
    sheet.rowCount = rows.size();
    // The function holds its own copy of the row list, so the caller's list may go; the radar the
    // rows point into may not. Each call builds all cells of the row and picks one.
    sheet.cell = [rows](qsizetype at, int column) {
        const RadarRow &row = rows[at];
        // The class is the one column where the sheet differs from the data formats: it shows the
        // Chinese title, not the key from radarRowKind().
        if (column == 1)
            return XlsxCell{radarRowTitle(row), std::nullopt};
        const QString value = cells(row).at(column);
        // Name, word and trail stay text; from column 4 on the cells are stored as numbers, so the
        // workbook can sort and calculate with them.
        return column < 4 ? XlsxCell{value, std::nullopt} : numberOrEmpty(value);
    };
    return sheet;
}

QString radarRowTitle(const RadarRow &row)
{
    if (row.root)
        return row.hotter ? QStringLiteral("升温词根") : QStringLiteral("降温词根");
    switch (row.keyword->kind) {
    case RadarClass::New:
        return QStringLiteral("新词");
    case RadarClass::Rising:
        return QStringLiteral("上升");
    case RadarClass::Falling:
        return QStringLiteral("下降");
    case RadarClass::Vanished:
        return QStringLiteral("消失");
    }
    return {};
}

} // namespace queyu
