#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace queyu {

// The mining command's options with their help texts, as QCommandLineParser takes them.
class MineOptionTable
{
public:
    MineOptionTable();

    // Gives parser the options, the command's description and its NAME arguments, with short
    // options compacted (-ed1 is -e d1).
    void addTo(QCommandLineParser &parser) const;
    // The long name of the option called name (by either of its names), by which errors name it;
    // name itself when no option is called so.
    QString longName(const QString &name) const;
    // Every option of the table.
    QList<QCommandLineOption> options() const;

    const QCommandLineOption expand;
    const QCommandLineOption separator;
    const QCommandLineOption depth;
    const QCommandLineOption concurrency;
    const QCommandLineOption interval;
    const QCommandLineOption maxInterval;
    const QCommandLineOption maxQueries;
    const QCommandLineOption timeout;
    const QCommandLineOption retries;
    const QCommandLineOption retryDelay;
    const QCommandLineOption format;
    const QCommandLineOption csvSafe;
    const QCommandLineOption csvRaw;
    const QCommandLineOption output;
    const QCommandLineOption input;
    const QCommandLineOption host;
    const QCommandLineOption printUrl;
    const QCommandLineOption database;
    const QCommandLineOption noHistory;
    const QCommandLineOption resume;
    const QCommandLineOption progress;
    const QCommandLineOption noProgress;
    const QCommandLineOption help;
    const QCommandLineOption version;

private:
    QList<const QCommandLineOption *> all() const;
};

// The text that --help prints: the options' help and what follows it (formats, pace, history,
// exit status, examples); programName is the name the examples use.
QString mineHelpText(const QString &programName);

} // namespace queyu
