#include "JsonDocumentReading.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QLocale>

namespace queyu {

namespace {

// Walking the text of a JSON document that QJsonDocument has accepted, to see numbers as they
// were written: QJsonDocument keeps them as doubles or 64-bit integers only. Every step stays
// within the text whatever it holds.

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && isJsonSpace(text[at]))
        ++at;
    return at;
}

// From the opening quote of a string to just after its closing one.
qsizetype skipString(QByteArrayView text, qsizetype at)
{
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// From the first character of a value to just after its last.
qsizetype skipValue(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return text.size();
    const char first = text[at];
    if (first == '"')
        return skipString(text, at);
    if (first == '[' || first == '{') {
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                at = skipString(text, at);
                continue;
            }
            if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && --depth == 0)
                return at + 1;
            ++at;
        }
        return text.size();
    }
    while (at < text.size() && !isJsonSpace(text[at]) && text[at] != ',' && text[at] != ']'
        && text[at] != '}')
        ++at;
    return at;
}

// Calls visit(item) for the values of an array, or the keys and values of an object, in turn,
// as written; stops early when visit returns false.
template<typename Visit> void forEachItem(QByteArrayView container, Visit visit)
{
    qsizetype at = 1;
    while (true) {
        at = skipSpace(container, at);
        if (at >= container.size() || container[at] == ']' || container[at] == '}')
            return;
        const qsizetype end = skipValue(container, at);
        if (!visit(container.sliced(at, end - at)))
            return;
        at = skipSpace(container, end);
        if (at < container.size() && (container[at] == ',' || container[at] == ':'))
            ++at;
    }
}

bool isResultKey(QByteArrayView key)
{
    if (!key.contains('\\'))
        return key == "\"result\"";
    const QByteArray wrapped = '[' + key.toByteArray() + ']';
    return QJsonDocument::fromJson(wrapped).array().at(0).toString() == u"result";
}

// For each entry of the object's "result" array (the last such member, as QJsonDocument takes
// it), the text of its second element when that is a number; empty otherwise.
QList<QByteArrayView> writtenCounts(QByteArrayView json, qsizetype entries)
{
    // A byte order mark before the object is passed over as the parser passes over it.
    const bool hasByteOrderMark = json.size() > 3 && json.startsWith("\xEF\xBB\xBF");
    const qsizetype start = skipSpace(json, hasByteOrderMark ? 3 : 0);
    QByteArrayView result;
    QByteArrayView key;
    bool isKey = true;
    forEachItem(json.sliced(start), [&](QByteArrayView item) {
        if (!isKey && isResultKey(key))
            result = item;
        key = item;
        isKey = !isKey;
        return true;
    });
    QList<QByteArrayView> counts;
    if (!result.startsWith('['))
        return counts;
    counts.reserve(entries);
    forEachItem(result, [&](QByteArrayView entry) {
        QByteArrayView count;
        if (entry.startsWith('[')) {
            int field = 0;
            forEachItem(entry, [&](QByteArrayView value) {
                if (field++ == 1 && !value.startsWith('"'))
                    count = value;
                return field < 2;
            });
        }
        counts.append(count);
        return true;
    });
    return counts;
}

QString countText(const QJsonValue &value, QByteArrayView written)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return {};
    if (!written.isEmpty())
        return QString::fromLatin1(written);
    const double number = value.toDouble();
    // Integers QJsonDocument holds exactly; the shortest text that reads back as the number else.
    const qint64 whole = value.toInteger(0);
    if (whole != 0 || number == 0)
        return QString::number(whole);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

JsonReading readJsonDocument(const QByteArray &json)
{
    JsonReading reading;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return reading;
    reading.isObject = true;

    const QJsonValue result = document.object().value(QLatin1String("result"));
    reading.hasResultArray = result.isArray();
    const QJsonArray entries = result.toArray();
    if (entries.isEmpty())
        return reading;
    // The text is walked for the counts as written only when some count is a number.
    std::optional<QList<QByteArrayView>> written;
    reading.suggestions.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonArray fields = entries.at(i).toArray();
        if (fields.isEmpty() || !fields.first().isString())
            continue;
        QString count;
        if (fields.size() > 1) {
            const QJsonValue value = fields.at(1);
            if (value.isDouble() && !written)
                written = writtenCounts(json, entries.size());
            count = countText(
                value, written && i < written->size() ? written->at(i) : QByteArrayView());
        }
        reading.suggestions.append(Suggestion{fields.at(0).toString(), count});
    }
    return reading;
}

} // namespace queyu
