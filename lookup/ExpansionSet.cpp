#include "ExpansionSet.h"

namespace queyu {

static QStringList charRange(char first, char last)
{
    QStringList list;
    for (char c = first; c <= last; ++c)
        list.append(QString(QLatin1Char(c)));
    return list;
}

std::optional<QStringList> builtinExpansionSet(QStringView name)
{
    if (name == u"letters")
        return charRange('a', 'z');
    if (name == u"digits")
        return charRange('0', '9');
    return std::nullopt;
}

} // namespace queyu
