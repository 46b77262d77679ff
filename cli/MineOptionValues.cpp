/*
 * Turns one command-line option and its text into fields of MineSettings. readMineOptionValue()
 * picks the branch by the option's long name; small readers check numbers, times, formats and
 * hosts against fixed bounds and return false with a message in *error when the text does not fit.
 * Most fields are written only after their check, so a refused value leaves the earlier setting in
 * place. Options are handled one at a time, and how two of them fit together is not examined here.
 */
#include "MineOptionValues.h"

#include "MineInputLists.h"
#include "OptionReading.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace queyu {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};

constexpr int kMaxDepth = 100;
constexpr int kMaxRetries = 10;
// One hour. Bounds both --interval and --max-interval.
constexpr int kMaxIntervalMs = 3'600'000;
constexpr int kMaxRetryDelayMs = 600'000;
constexpr double kMaxTimeoutSeconds = 3600;

// HOST or HOST:PORT, HOST being a name, an IPv4 address or a bracketed IPv6 address.
bool isHostAndPort(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])"
                       "(?::([0-9]{1,5}))?$"));
    // The pattern allows ports of up to five digits, so the number itself is compared as well:
    // shop:65535 passes, shop:70000 does not. A name must begin and end with a letter or digit,
    // and a colon needs a port after it.
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && (!match.hasCaptured(1) || match.captured(1).toInt() <= 65535);
}

// The whole number of the option name in [min, max] into *target.
bool readInt(
    const QString &name, const QString &value, int min, int max, int *target, QString *error)
{
    const std::optional<int> n = intValue(name, value, min, max, error);
    // On failure *target keeps its value, so a default stays intact.
    if (n)
        *target = *n;
    return n.has_value();
}

// The milliseconds of the option name, from 0 to max, into *target.
bool readMilliseconds(const QString &name, const QString &value, int max,
    std::chrono::milliseconds *target, QString *error)
{
    // Read into an int first, because readInt() cannot write to a chrono duration.
    int ms = 0;
    if (!readInt(name, value, 0, max, &ms, error))
        return false;
    *target = std::chrono::milliseconds(ms);
    return true;
}

// --timeout: the whole time a request may take, and so at most as long without progress.
bool readTimeout(const QString &value, QueryOptions &query, QString *error)
{
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds) {
        *error = Tr::tr("--timeout takes a number of seconds above 0 and up to "
                        "%1, not %2")
                     .arg(kMaxTimeoutSeconds)
                     .arg(quoted(value));
        return false;
    }
    // Rounding could give 0 for a tiny value: 0.0001 s is 0.1 ms, which rounds to 0 and is raised
    // to 1 ms.
    const std::chrono::milliseconds total(std::max<qint64>(1, std::llround(seconds * 1000)));
    query.totalTimeout = total;
    // With the 10 s the help names, --timeout 5 lowers the stall limit to 5 s, while --timeout 60
    // leaves it at 10 s.
    query.stallTimeout = std::min(kDefaultStallTimeout, total);
    return true;
}

// --format: one of the text formats, or the window's workbook.
bool readFormat(const QString &value, MineSettings &settings, QString *error)
{
    const auto format = minedKeywordFormatFromName(value);
    settings.workbook = value == workbookFormatName();
    if (!format && !settings.workbook) {
        *error = Tr::tr("--format takes one of %1, not %2")
                     .arg((minedKeywordFormatNames() << workbookFormatName())
                              .join(QStringLiteral(", ")),
                         quoted(value));
        return false;
    }
    // The workbook has no MinedKeywordFormat of its own, so format falls back to Lines and
    // settings.workbook has to be looked at first.
    settings.format = format.value_or(MinedKeywordFormat::Lines);
    return true;
}

} // namespace

// Expects the long name, as MineOptionTable::longName() gives it. A name without a branch, such as
// "progress" or "help", changes nothing and returns true, so true does not mean that the option
// was used.
bool readMineOptionValue(const QString &name, const QString &value, const CommandInput &input,
    MineSettings &settings, std::optional<QString> *inputPath, QString *error)
{
    MiningOptions &mining = settings.mining;
    if (name == u"expand") {
        const std::optional<QStringList> suffixes = readSuffixSet(value, input, error);
        if (!suffixes)
            return false;
        // Appends, so that repeated options add up in order: letters, then digits give 26 + 10 =
        // 36 suffixes.
        mining.suffixes += *suffixes;
    } else if (name == u"separator") {
        mining.separator = value;
    } else if (name == u"depth") {
        return readInt(name, value, 0, kMaxDepth, &mining.depth, error);
    } else if (name == u"concurrency") {
        return readInt(name, value, 1, kMaxMiningConcurrency, &mining.concurrency, error);
    } else if (name == u"interval") {
        return readMilliseconds(name, value, kMaxIntervalMs, &mining.interval, error);
    } else if (name == u"max-interval") {
        // Not compared with --interval, which may come later on the command line.
        return readMilliseconds(name, value, kMaxIntervalMs, &mining.maxInterval, error);
    } else if (name == u"max-queries") {
        return readInt(name, value, 1, std::numeric_limits<int>::max(), &mining.maxQueries, error);
    } else if (name == u"retries") {
        return readInt(name, value, 0, kMaxRetries, &mining.retries, error);
    } else if (name == u"retry-delay") {
        if (!readMilliseconds(name, value, kMaxRetryDelayMs, &mining.retryDelay, error))
            return false;
        // The cap must not lie below the first delay: with a default cap of 30 s, 60000 ms raises
        // it to 60 s and 500 ms leaves it alone.
        mining.maxRetryDelay = std::max(kDefaultMaxRetryDelay, mining.retryDelay);
    } else if (name == u"timeout") {
        return readTimeout(value, settings.query, error);
    } else if (name == u"format") {
        return readFormat(value, settings, error);
    } else if (name == u"output") {
        *error = outputPathProblem(value);
        // An empty text means that the path is usable, so *error itself is the verdict.
        if (!error->isEmpty())
            return false;
        settings.outputPath = value;
    } else if (name == u"input") {
        if (value.isEmpty()) {
            *error = Tr::tr("--input takes a file name or -, not an empty text");
            return false;
        }
        *inputPath = value;
    } else if (name == u"host") {
        if (!isHostAndPort(value)) {
            *error = Tr::tr("--host takes HOST or HOST:PORT, not %1").arg(quoted(value));
            return false;
        }
        settings.query.host = value;
    } else if (name == u"print-url") {
        settings.action = MineSettings::Action::PrintUrl;
    } else if (name == u"csv-safe") {
        settings.csvSafe = true;
    } else if (name == u"csv-raw") {
        settings.csvRaw = true;
    } else if (name == u"database") {
        const std::optional<QString> database = databaseValue(value, error);
        if (!database)
            return false;
        settings.databasePath = *database;
    } else if (name == u"no-history") {
        settings.record = false;
    } else if (name == u"resume") {
        settings.resume = true;
    }
    return true;
}

} // namespace queyu
