#pragma once

#include "JsonReading.h"

#include <QByteArray>

namespace queyu {

// The reading of a reply's UTF-8 text through QJsonDocument, the numbers' texts from a second
// walk over the text: slower and larger than scanJsonReading, and the reference it is checked
// against. A text QJsonDocument does not take as an object gives a reading that is not one.
JsonReading readJsonDocument(const QByteArray &json);

} // namespace queyu
