#pragma once

#include "CommandInput.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// Where the lists a mining run queries come from: the suffixes of each --expand and the names.
// Files are read by readNameLinesFile(), one entry a line in UTF-8 or GBK; errors name the file
// and, for text that cannot be read, its line.

// The suffixes --expand SET stands for: a built-in set (letters, digits) or the file SET. nullopt
// and *error when SET is empty or "-", names no set and no file but nearly spells a set's name
// (with a hint), or the file cannot be read or holds no suffixes.
std::optional<QStringList> readSuffixSet(
    const QString &set, const CommandInput &input, QString *error);

// The names a run queries: those of the file inputPath ("-": standard input) when given, else the
// arguments, cleaned (cleanListEntry()) with blank ones left out, else standard input when it is
// no terminal. A file or standard input keeps its first maxDistinct distinct names, each once,
// and leaves out a first line that is a table's header, with a line saying so in *notices.
// nullopt and *error when both inputPath and arguments are given, the file or standard input
// cannot be read or passes input.listLimits, or no name is left.
std::optional<QStringList> readMineNames(const QStringList &arguments,
    const std::optional<QString> &inputPath, qsizetype maxDistinct, const CommandInput &input,
    QString *error, QStringList *notices);

} // namespace queyu
