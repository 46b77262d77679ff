/*
 * Decides from the first UTF-16 unit alone: "-5" counts as a formula, " =1" and empty text do not.
 */
#include "SpreadsheetFormula.h"

namespace queyu {

bool startsLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace queyu
