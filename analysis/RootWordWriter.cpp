#include "RootWordWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace queyu {

namespace {

struct FormatName
{
    RootWordFormat format;
    const char16_t *name;
};

constexpr FormatName kFormatNames[] = {
    {RootWordFormat::Text, u"text"},
    {RootWordFormat::Tsv, u"tsv"},
    {RootWordFormat::Csv, u"csv"},
    {RootWordFormat::Jsonl, u"jsonl"},
};

const QStringList kColumns{QStringLiteral("word"), QStringLiteral("keywords"),
    QStringLiteral("heat"), QStringLiteral("count"), QStringLiteral("best_position"),
    QStringLiteral("banned")};

QStringList fields(const RootWord &root)
{
    return {root.word, QString::number(root.keywords), heatText(root.heat),
        QString::number(root.count), QString::number(root.bestPosition), root.bannedWord};
}

QByteArray jsonLine(const RootWord &root, const MinedKeywordWriterOptions &options)
{
    const QJsonObject object{
        {QStringLiteral("word"), root.word},
        {QStringLiteral("keywords"), root.keywords},
        {QStringLiteral("heat"), heatText(root.heat).toDouble()},
        {QStringLiteral("count"), root.count},
        {QStringLiteral("best_position"), root.bestPosition},
        {QStringLiteral("banned"),
            root.isBanned() ? QJsonValue(root.bannedWord) : QJsonValue(QJsonValue::Null)},
    };
    return jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
}

QByteArray textLine(const RootWord &root, const MinedKeywordWriterOptions &options)
{
    QString line = QStringLiteral("%1  %2  %3  %4  %5")
                       .arg(heatText(root.heat), 10)
                       .arg(root.keywords, 8)
                       .arg(root.count, 12)
                       .arg(root.bestPosition, 4)
                       .arg(oneLineText(root.word, options.escapeControls));
    if (root.isBanned())
        line += QStringLiteral("  (banned: %1)")
                    .arg(oneLineText(root.bannedWord, options.escapeControls));
    return (line + u'\n').toUtf8();
}

} // namespace

std::optional<RootWordFormat> rootWordFormatFromName(QStringView name)
{
    for (const FormatName &format : kFormatNames) {
        if (name == QStringView(format.name))
            return format.format;
    }
    return std::nullopt;
}

QStringList rootWordFormatNames()
{
    QStringList names;
    for (const FormatName &format : kFormatNames)
        names.append(QString::fromUtf16(format.name));
    return names;
}

QString heatText(double heat)
{
    return QString::number(heat, 'f', 4);
}

QByteArray writeRootWords(const RootWordTable &table, qsizetype top, RootWordFormat format,
    const MinedKeywordWriterOptions &options)
{
    const qsizetype count = top > 0 ? qMin(top, table.roots.size()) : table.roots.size();
    QByteArray out;
    switch (format) {
    case RootWordFormat::Text:
        out += QStringLiteral("%1  %2  %3  %4  %5\n")
                   .arg(QStringLiteral("heat"), 10)
                   .arg(QStringLiteral("keywords"), 8)
                   .arg(QStringLiteral("count"), 12)
                   .arg(QStringLiteral("best"), 4)
                   .arg(QStringLiteral("word"))
                   .toUtf8();
        break;
    case RootWordFormat::Tsv:
        out += tsvRow(kColumns, options);
        break;
    case RootWordFormat::Csv:
        out += csvRow(kColumns, options);
        break;
    case RootWordFormat::Jsonl:
        break;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const RootWord &root = table.roots[i];
        switch (format) {
        case RootWordFormat::Text:
            out += textLine(root, options);
            break;
        case RootWordFormat::Tsv:
            out += tsvRow(fields(root), options);
            break;
        case RootWordFormat::Csv:
            out += csvRow(fields(root), options);
            break;
        case RootWordFormat::Jsonl:
            out += jsonLine(root, options);
            break;
        }
    }
    return out;
}

} // namespace queyu
