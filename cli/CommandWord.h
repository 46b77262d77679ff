#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>

namespace queyu {

// Which command a command line asks for.
struct CommandWordChoice
{
    QByteArray word;             // the command word; empty: mining
    QList<QByteArray> arguments; // the program's name, then the command's arguments, word left out
};

// The command of arguments (the program's name first): the first argument that is neither an
// option nor an option's value, when it is one of words; the options before it are that
// command's, as are all arguments after it. Anything after "--" is a name, so a name that is a
// command word follows "--"; with no command word, every argument is mining's.
//
// options are the options of every command, to tell which ones take values: an option with a
// value name takes as many values as the name has words ("old new": two); --name=value and a
// short option with its value attached (-ed1) take none of the arguments that follow. An
// option no command has is taken for one without a value: the command then refuses it.
CommandWordChoice chooseCommand(const QList<QByteArray> &arguments, const QList<QByteArray> &words,
    const QList<QCommandLineOption> &options);

} // namespace queyu
