/*
 * Parses a whole reply into a JSON document, then walks its "result" entries in order, turning
 * each usable one into a suggestion whose count, number or string, is kept as text.
 */
#include "JsonReplyReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace queyu {

namespace {

QString countText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Only numbers inside qint64's range may be cast; larger ones print in exponent form.
        constexpr double kInt64Limit = 9223372036854775808.0; // 2^63
        // The lower bound is inclusive because -2^63 fits in qint64; the upper is exclusive
        // because 2^63 is one past its maximum.
        if (number >= -kInt64Limit && number < kInt64Limit && std::trunc(number) == number)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 17);
    }
    // A null, boolean, array or object count gives a null string, and the keyword is still kept.
    return {};
}

} // namespace

std::optional<SuggestionList> readJsonReply(const QString &replyText)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(replyText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;

    SuggestionList suggestions;
    // toArray() gives an empty array for a missing or non-array value, so such a reply returns an
    // empty list, not nullopt.
    const QJsonArray entries = document.object().value(QLatin1String("result")).toArray();
    for (const QJsonValue &entry : entries) {
        const QJsonArray fields = entry.toArray();
        // An entry that is no array has become an empty one above, so isEmpty() skips it too; it
        // must come before first(), which needs an element.
        if (fields.isEmpty() || !fields.first().isString())
            continue;
        suggestions.append(Suggestion{
            fields.at(0).toString(), fields.size() > 1 ? countText(fields.at(1)) : QString()});
    }
    return suggestions;
}

} // namespace queyu
