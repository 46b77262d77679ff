#pragma once

#include "MinedKeywordWriter.h"
#include "MiningOptions.h"
#include "QueryOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// The command line of queyuxingpan-cli: reads the options and names, runs a KeywordMiner over
// the network and prints what it finds. All the planning and scheduling is the miner's.
class MineCommand
{
public:
    enum ExitCode {
        AllAnswered = 0, // every query got a reply
        SomeFailed = 1,  // some queries failed; the others' keywords were printed
        UsageError = 2,  // bad option, bad value, unreadable file or no names; nothing was sent
        AllFailed = 3,   // every query failed
    };

    MineCommand();

    // Runs the whole command for these arguments (the first being the program's name) and
    // returns the exit code. Needs a QCoreApplication.
    int execute(const QStringList &arguments);

    // The text that --help prints.
    QString helpText();

private:
    struct Settings
    {
        queyu::MiningOptions mining;
        queyu::QueryOptions query;
        queyu::MinedKeywordFormat format = queyu::MinedKeywordFormat::Lines;
        QString outputPath; // empty: standard output
        bool printUrl = false;
        bool progress = false;
    };

    std::optional<Settings> readSettings(QString *error);
    std::optional<QStringList> readNames(QString *error);
    int printAddresses(const Settings &settings);
    int mine(const Settings &settings);
    bool writeResult(const Settings &settings, const QByteArray &bytes, QString *error);
    int usageError(const QString &reason);

    QCommandLineParser m_parser;
    QCommandLineOption m_expand;
    QCommandLineOption m_separator;
    QCommandLineOption m_depth;
    QCommandLineOption m_concurrency;
    QCommandLineOption m_interval;
    QCommandLineOption m_maxQueries;
    QCommandLineOption m_timeout;
    QCommandLineOption m_retries;
    QCommandLineOption m_format;
    QCommandLineOption m_output;
    QCommandLineOption m_input;
    QCommandLineOption m_host;
    QCommandLineOption m_printUrl;
    QCommandLineOption m_progress;
    QCommandLineOption m_noProgress;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};
