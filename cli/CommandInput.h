#pragma once

#include "NameListFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <functional>
#include <memory>

namespace queyu {

// What a command's settings are read from: its arguments, and standard input where names can come
// from there.
struct CommandInput
{
    // The arguments as the program got them, the first being the program's name.
    QList<QByteArray> arguments;
    bool stdinIsTerminal = false;
    bool stderrIsTerminal = false;
    // Standard input, open to read. Called at most once, and only when the names come from
    // there; nullptr when it cannot be opened.
    std::function<std::unique_ptr<QIODevice>()> openStdin;
    // How much a list of names or suffixes (a file, standard input) may hold.
    queyu::ReadLimits listLimits = queyu::kNameLinesLimits;
};

} // namespace queyu
