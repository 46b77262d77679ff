/*
 * Turns a list of proposed words into one UTF-8 byte array, as a table for people or as tsv, csv
 * or jsonl rows. A header goes first where the format has one, then a single pass writes a row for
 * each word in the order given, so an empty list yields the header alone, or nothing for jsonl.
 * The tsv and csv rows share the cells built by fields(), while text and jsonl lay out their own.
 */
#include "NewWordWriter.h"

#include "TerminalColumns.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace queyu {

namespace {

// The text format is for people: it speaks the user's language. The other formats are data.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(NewWordWriter)
};

// QString::number() ignores the user's locale, so the decimal mark is a point and jsonl can copy
// the text in as a bare number: 2.5 gives 2.50.
QString scoreText(double score)
{
    return QString::number(score, 'f', 2);
}

// The cells stand in the order of columns in writeNewWords(): change both together.
QStringList fields(const NewWord &word)
{
    return {word.word, QString::number(word.keywords), QString::number(word.queries),
        scoreText(word.cohesion), scoreText(word.freedom)};
}

} // namespace

QByteArray writeNewWords(
    const QList<NewWord> &words, RootWordFormat format, const MinedKeywordWriterOptions &options)
{
    const QStringList columns{QStringLiteral("word"), QStringLiteral("keywords"),
        QStringLiteral("queries"), QStringLiteral("cohesion"), QStringLiteral("freedom")};
    QByteArray out;
    if (format == RootWordFormat::Text) {
        const QStringList headings{Tr::tr("keywords", "column heading"),
            Tr::tr("queries", "column heading"), Tr::tr("cohesion", "column heading"),
            Tr::tr("freedom", "column heading")};
        QStringList cells;
        // The width 8 and the two spaces between cells match the row pattern of the Text case
        // below, which keeps headings over their numbers.
        for (const QString &heading : headings)
            cells.append(alignedRight(heading, 8));
        cells.append(Tr::tr("word", "column heading"));
        out += (cells.join(QStringLiteral("  ")) + u'\n').toUtf8();
    } else if (format == RootWordFormat::Tsv) {
        out += tsvRow(columns, options);
    } else if (format == RootWordFormat::Csv) {
        out += csvRow(columns, options);
    }
    for (const NewWord &word : words) {
        switch (format) {
        case RootWordFormat::Text:
            // The word is the last arg(), so a text such as %1 inside it is not taken for a marker
            // by a later call.
            out += QStringLiteral("%1  %2  %3  %4  %5\n")
                       .arg(word.keywords, 8)
                       .arg(word.queries, 8)
                       .arg(scoreText(word.cohesion), 8)
                       .arg(scoreText(word.freedom), 8)
                       .arg(oneLineText(word.word, options.escapeControls))
                       .toUtf8();
            break;
        case RootWordFormat::Tsv:
            out += tsvRow(fields(word), options);
            break;
        case RootWordFormat::Csv:
            out += csvRow(fields(word), options);
            break;
        case RootWordFormat::Jsonl: {
            // Written by hand so that the keys keep the columns' order.
            const QByteArray quotedWord = QJsonDocument(QJsonArray{wellFormedText(word.word)})
                                              .toJson(QJsonDocument::Compact);
            // The word was wrapped in an array because a QJsonDocument holds no bare string: from
            // ["型犬"] the first and last bytes, the brackets, are cut, leaving the quoted word.
            const QByteArray line = "{\"word\":" + quotedWord.sliced(1, quotedWord.size() - 2)
                + ",\"keywords\":" + QByteArray::number(word.keywords)
                + ",\"queries\":" + QByteArray::number(word.queries)
                + ",\"cohesion\":" + scoreText(word.cohesion).toLatin1()
                + ",\"freedom\":" + scoreText(word.freedom).toLatin1() + "}";
            out += jsonlRow(line, options);
            break;
        }
        }
    }
    return out;
}

} // namespace queyu
