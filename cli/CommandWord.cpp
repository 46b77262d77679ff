#include "CommandWord.h"

namespace queyu {

namespace {

// How many arguments the option called name takes after it; 0 for one that nobody has.
qsizetype valuesTaken(QByteArrayView name, const QList<QCommandLineOption> &options)
{
    const QString text = QString::fromUtf8(name);
    for (const QCommandLineOption &option : options) {
        if (option.names().contains(text))
            return option.valueName().isEmpty()
                ? 0
                : option.valueName().split(u' ', Qt::SkipEmptyParts).size();
    }
    return 0;
}

// How many of the arguments after the option argument belong to it, read as
// QCommandLineParser reads it (short options compacted).
qsizetype valuesAfter(const QByteArray &argument, const QList<QCommandLineOption> &options)
{
    if (argument.startsWith("--")) {
        if (argument.contains('='))
            return 0;
        return valuesTaken(QByteArrayView(argument).sliced(2), options);
    }
    // -abc is -a -b -c, unless one of them takes a value: the rest is then its first value.
    for (qsizetype i = 1; i < argument.size(); ++i) {
        const qsizetype taken = valuesTaken(QByteArrayView(argument).sliced(i, 1), options);
        if (taken > 0)
            return i + 1 < argument.size() ? taken - 1 : taken;
    }
    return 0;
}

} // namespace

CommandWordChoice chooseCommand(const QList<QByteArray> &arguments, const QList<QByteArray> &words,
    const QList<QCommandLineOption> &options)
{
    CommandWordChoice choice;
    choice.arguments = arguments;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments[i];
        if (argument == "--")
            break;
        if (argument.startsWith('-') && argument.size() > 1) {
            i += valuesAfter(argument, options);
            continue;
        }
        if (words.contains(argument)) {
            choice.word = argument;
            choice.arguments.removeAt(i);
        }
        break;
    }
    return choice;
}

} // namespace queyu
