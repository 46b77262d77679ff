/*
 * Copies the mining page's settings to and from one group of the window's settings. load() and
 * save() have to agree on each key and type: a key renamed in only one of them makes the kept
 * value come back as its default.
 */
#include "MiningPageSettings.h"

#include "WindowSettings.h"

namespace queyu {

// A missing key gives an empty text or list, false or 0, and a number that cannot be read gives 0,
// with no error reported.
MiningPageSettings MiningPageSettings::load()
{
    MiningPageSettings kept;
    const auto settings = openWindowSettings();
    settings->beginGroup(QStringLiteral("mining"));
    kept.names = settings->value(QStringLiteral("names")).toString();
    kept.letters = settings->value(QStringLiteral("letters"), false).toBool();
    kept.digits = settings->value(QStringLiteral("digits"), false).toBool();
    kept.modifiers = settings->value(QStringLiteral("modifiers"), false).toBool();
    kept.typedSuffixes = settings->value(QStringLiteral("typedSuffixes")).toString();
    kept.suffixes = settings->value(QStringLiteral("suffixes")).toStringList();
    kept.suffixFile = settings->value(QStringLiteral("suffixFile")).toString();
    kept.useSuffixes = settings->value(QStringLiteral("useSuffixes"), false).toBool();
    kept.depth = settings->value(QStringLiteral("depth"), 0).toInt();
    kept.maxQueries = settings->value(QStringLiteral("maxQueries"), 0).toInt();
    settings->endGroup();
    return kept;
}

void MiningPageSettings::save() const
{
    const auto settings = openWindowSettings();
    settings->beginGroup(QStringLiteral("mining"));
    settings->setValue(QStringLiteral("names"), names);
    settings->setValue(QStringLiteral("letters"), letters);
    settings->setValue(QStringLiteral("digits"), digits);
    settings->setValue(QStringLiteral("modifiers"), modifiers);
    settings->setValue(QStringLiteral("typedSuffixes"), typedSuffixes);
    settings->setValue(QStringLiteral("suffixes"), suffixes);
    settings->setValue(QStringLiteral("suffixFile"), suffixFile);
    // Kept apart from the list, so turning the suffixes off does not lose those loaded from a
    // file.
    settings->setValue(QStringLiteral("useSuffixes"), useSuffixes);
    settings->setValue(QStringLiteral("depth"), depth);
    settings->setValue(QStringLiteral("maxQueries"), maxQueries);
    settings->endGroup();
}

} // namespace queyu
