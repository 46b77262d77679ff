#pragma once

#include <QString>
#include <QStringView>

namespace queyu {

// The form in which keywords and words are compared: Unicode NFKC with case folding (full-width
// "ＸＬ" becomes "xl", "Ｔ恤" becomes "t恤"), every run of white space one space, none at either
// end. Qt's own Unicode tables are used, so the result is the same on every system. Lone
// surrogates are kept as they are. Two texts with the same normal form are the same keyword.
QString normalForm(QStringView text);

} // namespace queyu
