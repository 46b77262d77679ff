#pragma once

#include "CommandInput.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace queyu {

// One command of the command line: the word that asks for it, its help, the reading of its
// options into its settings and its run. A command reads one command line, then runs once.
class Command
{
public:
    virtual ~Command() = default;

    // The word that asks for the command ("history"); empty for mining, which needs none.
    virtual QByteArray word() const = 0;
    // The text the command prints for --help.
    virtual QString help() const = 0;
    // The options the command takes, as its parser has them.
    virtual QList<QCommandLineOption> options() const = 0;
    // Reads the command's settings from input (its arguments after the program's name, the word
    // left out). Returns false, with what is wrong with the command line in error, when they
    // cannot be read; reads nothing else.
    virtual bool read(const CommandInput &input, QString *error) = 0;
    // Runs the command with the settings read and returns the exit status. Needs a
    // QCoreApplication.
    virtual int execute() = 0;
    // Says what is wrong with the command line (and where its help is) on standard error;
    // returns the exit status of a bad command line.
    virtual int usageError(const QString &reason) const;
};

// Every command of the command line, each once, mining (the one without a word) first.
std::vector<std::unique_ptr<Command>> commandTable();

// Reads input into command's settings and runs it, or says what is wrong with the command line.
int readAndExecute(Command &command, const CommandInput &input);

} // namespace queyu
