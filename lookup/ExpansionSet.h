#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

// The suffixes of a built-in expansion set: "letters" gives a to z, "digits" gives 0 to 9, in
// that order. Returns nullopt for any other name.
std::optional<QStringList> builtinExpansionSet(QStringView name);

// The built-in set whose name text nearly spells, for a hint to a mistyped name ("letter",
// "Digit", "lettres", "dig"): one that text begins (3 characters at least) or is at most two
// edits away from, letter case aside. Empty when none is near, or text names one exactly.
QString expansionSetNameLike(QStringView text);

} // namespace queyu
