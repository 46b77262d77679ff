// Opens the workbench on a large run of a history file, as a seller would from the 长尾挖掘 page,
// and reports how long the run took to show, the longest the window's event loop went without
// turning meanwhile, and how long the keyword table's filter took to answer typed words.
// script/bench runs it on a run of 100 000 keywords (queyu_history_fixture build).
//
//   queyu_workbench_opening FILE RUN
//
// Prints one JSON object: open_seconds (from asking for the run to its keywords and root words
// shown), longest_stall_ms (the longest gap between the turns of a 5 ms timer while it loaded),
// ticks, rows, roots, filter_ms (the longest of several filter texts, typed one after another).
#include "KeywordTable.h"
#include "MinedKeywordModel.h"
#include "RootWords.h"
#include "RootsPanel.h"
#include "WorkbenchWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: queyu_workbench_opening FILE RUN\n");
        return 2;
    }
    // The settings (and word lists) of a folder of this run's own, never the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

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
        static_cast<long long>(window.rootsPanel()->rootWords().roots.size()), double(filterNs) / 1e6);
    return 0;
}
