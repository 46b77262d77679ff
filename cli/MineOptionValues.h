#pragma once

#include "CommandInput.h"
#include "MineSettings.h"

#include <QString>
#include <optional>

namespace queyu {

// Reads one option of the mining command into settings: value is what it was given, name its long
// name (MineOptionTable::longName()). Numbers are checked against their ranges, --host, --format
// and --output are checked, and the files of --expand are read (readSuffixSet()); --input only
// keeps its path in *inputPath, for the names are read once every option is known. False and
// *error naming the option when the value is bad; an option that takes no value is simply set.
bool readMineOptionValue(const QString &name, const QString &value, const CommandInput &input,
    MineSettings &settings, std::optional<QString> *inputPath, QString *error);

} // namespace queyu
