#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

// What a command's settings are read from: its arguments, and standard input where names can come
// from there.
struct CommandInput
{
    // The arguments as the program got them, the first being the program's name.
    QList<QByteArray> arguments;
    bool stdinIsTerminal = false;
    bool stderrIsTerminal = false;
    // Everything standard input holds, up to its end. Called at most once, and only when the names
    // or suffixes come from there.
    std::function<QByteArray()> readStdin;
};
