#pragma once

// Header only: it needs the window's library.
#include "KeywordTable.h"
#include "MiningPage.h"

#include <QString>
#include <QtGlobal>

namespace queyu::test {

// A control of the mining page, found by its object name as a seller's clicks reach it: the
// page's own are named after their members ("c.startButton"), the keyword table's after theirs
// ("filterEdit"). The page makes its controls when it first shows or its options are first read;
// when they are not made yet, reading the options makes them.
template<typename T> T *control(MiningPage *page, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    T *found = page->findChild<T *>(objectName);
    if (!found) {
        page->miningOptions();
        found = page->findChild<T *>(objectName);
    }
    if (!found)
        qFatal("The mining page has no control named %s", name);
    return found;
}

// The page's keyword table.
inline KeywordTable *keywordTableOf(MiningPage *page)
{
    return control<KeywordTable>(page, "c.keywordTable");
}

} // namespace queyu::test
