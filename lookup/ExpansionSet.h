#pragma once

#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

// The suffixes of a built-in expansion set: "letters" gives a to z, "digits" gives 0 to 9, in
// that order. Returns nullopt for any other name.
std::optional<QStringList> builtinExpansionSet(QStringView name);

} // namespace queyu
