#include "TitleCheck.h"

namespace queyu {

TitleCheck checkTitle(const RootWordTable &table, const WordCutter &cutter, const WordList &banned,
    const QString &title, const TitleOptions &options)
{
    Q_UNUSED(table);
    Q_UNUSED(cutter);
    Q_UNUSED(banned);
    Q_UNUSED(options);
    TitleCheck check;
    check.units = titleUnits(title);
    return check;
}

} // namespace queyu
