#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace queyu {

// The id of a text in the history's table of texts (format 5 on): XXH64 with seed 0 of its
// UTF-8, as a signed number. Not for security; it never changes, as the ids are kept in files.
qint64 historyTextHash(QByteArrayView utf8);

} // namespace queyu
