#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace queyu {

// Path and query of a suggestion request, up to the encoded item name.
inline constexpr char kSuggestPathAndQuery[] = "/sug?extras=1&code=utf-8&q=";

// Form-encodes bytes: letters, digits and the ten signs !$'()*-.@_ stay as they are, the blank
// becomes "+", every other byte "%XX" (upper-case hex). Encoding stops at the first zero byte.
// The result is ASCII and at most three times as long as the input. Cannot fail.
QByteArray HTTPEncode(QByteArrayView bytes);

// The suggestion request address for an item name: "http://" + host + kSuggestPathAndQuery +
// HTTPEncode(UTF-8 of the name). The name is used as it is (no trimming or normalisation);
// host may carry a ":port". Cannot fail.
QByteArray buildRequestAddress(const QString &itemName, const QString &host);

} // namespace queyu
