// Opens the workbench on a large run of a history file, as a seller would from the 长尾挖掘 page,
// and reports how long the run took to show, the longest the window's event loop went without
// turning meanwhile, and how long the keyword table's filter took to answer typed words.
// script/bench runs it on a run of 100 000 keywords (queyu_history_fixture build).
//
//   queyu_workbench_opening FILE RUN
//   queyu_workbench_opening --demo --shot FILE.png
//
// --demo records three runs of the sort sellers see into a history of its own and takes the
// README's picture of the workbench on the newest, with a root word clicked
// (script/screenshot --page workbench).
//
// Prints one JSON object: open_seconds (from asking for the run to its keywords and root words
// shown), longest_stall_ms (the longest gap between the turns of a 5 ms timer while it loaded),
// ticks, rows, roots, filter_ms (the longest of several filter texts, typed one after another).
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "MinedKeywordModel.h"
#include "RootWords.h"
#include "RootsPanel.h"
#include "TitleBuilderPanel.h"
#include "WorkbenchWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Three runs of 枸杞 a day apart, each keyword a query and a word buyers add, as the service
// lists them; the last one interrupted.
void recordDemo(const QString &path)
{
    const std::unique_ptr<queyu::HistoryStore> store = queyu::HistoryStore::open(path);
    static const QStringList words{QStringLiteral("宁夏"), QStringLiteral("特级"),
        QStringLiteral("正品"), QStringLiteral("500g"), QStringLiteral("泡水"),
        QStringLiteral("新货"), QStringLiteral("官方旗舰店"), QStringLiteral("包邮"),
        QStringLiteral("免洗"), QStringLiteral("礼盒")};
    static const QStringList queries{QStringLiteral("枸杞"), QStringLiteral("枸杞子"),
        QStringLiteral("黑枸杞"), QStringLiteral("枸杞茶"), QStringLiteral("宁夏枸杞")};
    for (int day = 2; day >= 0; --day) {
        queyu::HistoryWriter &writer = store->writer();
        const qint64 run = writer.beginRun(queyu::RunKind::Mining, {QStringLiteral("枸杞")}, {},
            QStringLiteral("demo"), QDateTime::currentDateTimeUtc().addDays(-day));
        for (int q = 0; q < queries.size(); ++q) {
            queyu::QueryResult result;
            result.httpStatus = 200;
            for (int i = 0; i < words.size(); ++i) {
                const QString &word = words[(i + q + day) % words.size()];
                result.suggestions.append(
                    {queries[q] + word, QString::number((5000 - 300 * q) / (i + 1) + 40 * day)});
            }
            writer.recordQuery(run, {QStringLiteral("枸杞"), queries[q], q ? 1 : 0, q}, result);
        }
        if (day > 0)
            writer.endRun(run, queyu::RunStatus::Finished);
    }
}

// The workbench on the demo history's newest run, with a root word clicked, as a picture.
int takeDemoShot(const QString &shotPath)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("history.sqlite3"));
    recordDemo(path);
    queyu::WorkbenchWindow window(path);
    window.resize(1100, 680);
    QSignalSpy compared(&window, &queyu::WorkbenchWindow::changesShown);
    window.showRun(0);
    window.show();
    if (!compared.wait(30'000))
        return 1;
    // A root clicked, as a seller would, and a title composed around it.
    QTableView *roots = window.rootsPanel()->table();
    const QModelIndex second = roots->model()->index(1, 0);
    QTest::mouseClick(roots->viewport(), Qt::LeftButton, {}, roots->visualRect(second).center());
    window.rootsPanel()->titlePanel()->autoCompose();
    QTimer::singleShot(300, [] { QApplication::quit(); });
    QApplication::exec();
    return window.grab().save(shotPath) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // The settings (and word lists) of a folder of this run's own, never the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    if (arguments.size() == 4 && arguments.at(1) == QStringLiteral("--demo")
        && arguments.at(2) == QStringLiteral("--shot"))
        return takeDemoShot(arguments.at(3));
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: queyu_workbench_opening FILE RUN | --demo --shot FILE.png\n");
        return 2;
    }

    queyu::WorkbenchWindow window(arguments.at(1));
    window.show();
    QElapsedTimer opening;
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
        ++ticks;
    });
    double openSeconds = -1;
    QObject::connect(&window, &queyu::WorkbenchWindow::runShown, [&] {
        openSeconds = double(opening.nsecsElapsed()) / 1e9;
        ticker.stop();
        QApplication::quit();
    });
    QTimer::singleShot(0, [&] {
        sinceTick.start();
        ticker.start();
        opening.start();
        window.showRun(arguments.at(2).toLongLong());
    });
    QTimer::singleShot(60'000, [] { QApplication::exit(1); });
    if (QApplication::exec() != 0 || openSeconds < 0) {
        std::fprintf(stderr, "the run did not show within a minute\n");
        return 1;
    }

    // Typing into the filter: each text as the box would have it after a key.
    QLineEdit *filter = window.keywordTable()->filterEdit();
    qint64 filterNs = 0;
    for (const char *text : {"枸", "枸杞", "枸杞 特", "枸杞 特级", "枸杞 特级 -款1", "", "款42"}) {
        QElapsedTimer typing;
        typing.start();
        filter->setText(QString::fromUtf8(text));
        QApplication::processEvents();
        filterNs = std::max(filterNs, typing.nsecsElapsed());
    }
    std::printf("{\"open_seconds\": %.3f, \"longest_stall_ms\": %lld, \"ticks\": %d, "
                "\"rows\": %d, \"roots\": %lld, \"filter_ms\": %.1f}\n",
        openSeconds, static_cast<long long>(longestStall), ticks,
        window.keywordTable()->model()->rowCount(),
        static_cast<long long>(window.rootsPanel()->rootWords().roots.size()),
        double(filterNs) / 1e6);
    return 0;
}
