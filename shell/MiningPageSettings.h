#pragma once

#include <QString>
#include <QStringList>

namespace queyu {

// What the 长尾挖掘 page keeps of its last run in the window's settings (openWindowSettings(),
// group "mining"), to show again the next time: the names and expansions as they were on the
// page, the depth and the query limit.
struct MiningPageSettings
{
    QString names; // as typed, one a line
    bool letters = false;
    bool digits = false;
    bool modifiers = false;
    QString typedSuffixes;
    QStringList suffixes; // loaded from a file
    QString suffixFile;   // its name, to show
    bool useSuffixes = false;
    int depth = 0;
    int maxQueries = 0; // 0: none kept

    // The settings kept; what is missing has the value above. Values are as they were kept:
    // the page checks them.
    static MiningPageSettings load();
    // Keeps these settings, over those kept before.
    void save() const;
};

} // namespace queyu
