#pragma once

#include <QByteArray>
#include <QString>

namespace queyu {

// Turns a reply body into text. The charset comes from the Content-Type's charset parameter; for
// an HTML reply without one, from a <meta> charset declaration in the body; a JSON reply
// (application/json or any +json type) without one is UTF-8. Where no charset is known or the
// name is not recognised, each byte becomes the character of the same code (Latin-1). Invalid
// sequences become U+FFFD. Cannot fail.
QString decodeReplyBody(const QByteArray &body, const QByteArray &contentType);

} // namespace queyu
