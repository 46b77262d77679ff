// Mines through the main window's 长尾挖掘 page, as a seller would by pressing 开始, and reports
// how long the run took and the longest the window's event loop went without turning. script/bench
// sets it beside queyuxingpan-cli doing the same work against the same stand-in server;
// script/screenshot uses --demo and --shot for the README's picture of the page.
//
//   queyu_window_mining --host HOST:PORT --input NAMES [--depth N] [--concurrency N]
//                       [--interval MS] [--max-queries N] [--idle-second]
//   queyu_window_mining --demo --shot FILE.png
//
// Prints one JSON object: seconds (of the run), rows, longest_stall_ms (the longest gap between
// the turns of a 5 ms timer during the run), ticks (its turns), idle_longest_stall_ms (the same
// for the idle second before the run, with --idle-second).
#include "KeywordTable.h"
#include "MinedKeywordModel.h"
#include "MiningPage.h"
#include "ProgramIcon.h"
#include "QtChineseTranslation.h"
#include "QuerySource.h"
#include "StyleManager.h"
#include "Unit1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

// Answers every query after a short pause with ten keywords of the sort sellers see: the query
// followed by a common word, the counts falling with the place.
class DemoSource : public queyu::QuerySource
{
public:
    quint64 start(const QString &itemName) override
    {
        static const QStringList words{QStringLiteral("宁夏"), QStringLiteral("特级"),
            QStringLiteral("正品"), QStringLiteral("500g"), QStringLiteral("泡水"),
            QStringLiteral("新货"), QStringLiteral("官方旗舰店"), QStringLiteral("包邮"),
            QStringLiteral("免洗"), QStringLiteral("礼盒")};
        const quint64 id = ++m_last;
        QTimer::singleShot(30, this, [this, id, itemName] {
            if (m_cancelled.contains(id))
                return;
            queyu::QueryResult result;
            const uint seed = qHash(itemName);
            for (int i = 0; i < words.size(); ++i) {
                const QString &word = words[(i + int(seed % 7)) % words.size()];
                if (!itemName.contains(word))
                    result.suggestions.append({itemName + u' ' + word,
                        QString::number((seed % 5000 + 800) / (i + 1) + (seed >> 8) % 17)});
            }
            emit finished(id, result);
        });
        return id;
    }
    void cancel(quint64 id) override { m_cancelled.insert(id); }

private:
    quint64 m_last = 0;
    QSet<quint64> m_cancelled;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    queyu::installChineseTranslations(app);
    QApplication::setApplicationName(QStringLiteral("queyu_window_mining"));
    QApplication::setWindowIcon(queyu::programIcon());
    queyu::StyleManager::trySetStyle(QStringLiteral("Emerald Light Slate"), false);
    QApplication::setFont(TForm1::windowFont());

    QCommandLineParser parser;
    const QCommandLineOption host(
        QStringLiteral("host"), QStringLiteral("Service host."), QStringLiteral("host[:port]"));
    const QCommandLineOption input(
        QStringLiteral("input"), QStringLiteral("Names, one a line."), QStringLiteral("file"));
    const QCommandLineOption depth(QStringLiteral("depth"), QStringLiteral("Depth."),
        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption concurrency(QStringLiteral("concurrency"),
        QStringLiteral("Queries at once."), QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption interval(QStringLiteral("interval"),
        QStringLiteral("Milliseconds between starts."), QStringLiteral("ms"),
        QStringLiteral("100"));
    const QCommandLineOption maxQueries(QStringLiteral("max-queries"),
        QStringLiteral("Most queries."), QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption demo(
        QStringLiteral("demo"), QStringLiteral("Answer from a stand-in inside the program."));
    const QCommandLineOption idleSecond(QStringLiteral("idle-second"),
        QStringLiteral("Measure the stalls of a second with the window idle, then run."));
    const QCommandLineOption shot(QStringLiteral("shot"),
        QStringLiteral("Save a picture of the window, two thirds into the run."),
        QStringLiteral("png"));
    parser.addOptions(
        {host, input, depth, concurrency, interval, maxQueries, demo, idleSecond, shot});
    parser.addHelpOption();
    parser.process(app);

    // The user's own settings stay untouched.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    TForm1 window;
    queyu::MiningPage *page = window.TabSheet3;
    window.PageControl1->setCurrentWidget(page);
    if (parser.isSet(host)) {
        queyu::QueryOptions options;
        options.host = parser.value(host);
        window.setQueryOptions(options);
    }
    if (parser.isSet(demo)) {
        page->setQuerySourceFactory(
            [](const queyu::QueryOptions &) { return std::make_unique<DemoSource>(); });
    }
    page->setPoliteness(parser.value(concurrency).toInt(),
        std::chrono::milliseconds(parser.value(interval).toInt()),
        parser.value(maxQueries).toInt());
    QString names = QStringLiteral("枸杞子\n红枣\n黑枸杞");
    if (parser.isSet(input)) {
        QFile file(parser.value(input));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value(input)));
            return 2;
        }
        names = QString::fromUtf8(file.readAll());
    }
    page->findChild<QPlainTextEdit *>(QStringLiteral("c.namesEdit"))->setPlainText(names);
    page->findChild<QSpinBox *>(QStringLiteral("c.depthBox"))
        ->setValue(parser.value(depth).toInt());
    window.show();

    // The event loop's turns: a timer that asks to fire every 5 ms, and the longest gap seen.
    // Measured also for a second before the run, with the window idle, as the machine's own
    // share of the stalls.
    QElapsedTimer clock;
    QElapsedTimer sinceShow;
    sinceShow.start();
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 idleGap = 0;
    qint64 ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = sinceShow.nsecsElapsed();
        if (lastTick > 0) {
            if (clock.isValid()) {
                longestGap = std::max(longestGap, now - lastTick);
                ++ticks;
            } else {
                idleGap = std::max(idleGap, now - lastTick);
            }
        }
        lastTick = now;
    });

    const QString shotPath = parser.value(shot);
    bool shotTaken = shotPath.isEmpty();
    QTimer shooter;
    shooter.setInterval(20);
    QObject::connect(&shooter, &QTimer::timeout, [&] {
        const QProgressBar *bar = page->findChild<QProgressBar *>(QStringLiteral("c.progressBar"));
        if (shotTaken || bar->maximum() < 30 || bar->value() * 3 < bar->maximum() * 2)
            return;
        shotTaken = true;
        page->findChild<QTableView *>(QStringLiteral("table"))->selectRow(2);
        window.grab().save(shotPath);
    });

    QObject::connect(page, &queyu::MiningPage::runEnded, [&] {
        const double seconds = clock.nsecsElapsed() / 1e9;
        probe.stop();
        if (!shotTaken)
            window.grab().save(shotPath);
        std::printf("{\"seconds\": %.3f, \"rows\": %d, \"longest_stall_ms\": %.1f, \"ticks\": "
                    "%lld, \"idle_longest_stall_ms\": %.1f}\n",
            seconds,
            page->findChild<queyu::KeywordTable *>(QStringLiteral("c.keywordTable"))
                ->model()
                ->rowCount(),
            longestGap / 1e6, ticks, idleGap / 1e6);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QApplication::quit);
    });

    // Timed, the run starts as soon as the event loop runs, as the command line's does. With
    // --idle-second it starts once the window has shown and painted and stood idle for a second,
    // so that the stalls measured are the run's own, not the start-up's.
    const bool measureIdle = parser.isSet(idleSecond);
    QTimer::singleShot(measureIdle ? 200 : 0, [&] { probe.start(); });
    QTimer::singleShot(measureIdle ? 1200 : 0, [&] {
        clock.start();
        shooter.start();
        page->start();
    });
    return QApplication::exec();
}
