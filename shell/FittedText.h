#pragma once

#include <QFont>
#include <QString>

namespace queyu {

// text as it fits in maxLines lines of width pixels in font: broken into lines where a label
// would wrap it (at blanks where it can, else between any two characters), the lines joined by
// '\n'; when it needs more lines, the last one shown ends with "…". Give the whole text in a
// tooltip beside it.
QString fittedText(const QString &text, const QFont &font, int width, int maxLines);

} // namespace queyu
