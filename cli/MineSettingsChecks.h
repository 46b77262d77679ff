#pragma once

#include "MineSettings.h"

#include <QString>

namespace queyu {

// Checks that the options read into settings go together: --resume needs the history and sends
// queries, --database and --no-history exclude each other, --csv-safe needs --format csv, a
// workbook needs a regular file, and --output never names the history file. Empty when they do,
// else the error naming the first pair that does not.
QString mineSettingsConflict(const MineSettings &settings);

} // namespace queyu
