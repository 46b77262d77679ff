#pragma once

#include "KeywordMiner.h"
#include "KeywordTable.h"
#include "LinkOpener.h"
#include "MiningOptions.h"
#include "MiningPageControls.h"
#include "MiningStatusLine.h"
#include "QueryOptions.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace queyu {

class MiningRun;
class QuerySource;
class WindowHistory;
struct RunResumption;

// The 长尾挖掘 page: mines the long tail of keywords for the names typed on it, with
// KeywordMiner, and shows the keywords in a KeywordTable while the run goes on. The names, the
// expansion and the depth of the last run are kept in the user's settings and come back with the
// next page. When the history holds an unfinished run of the same names and options, the page
// offers to continue it. Nothing on the page blocks the window: queries run in the background,
// rows reach the table in batches a few times a second.
class MiningPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxDepth = 3;
    // How often rows found meanwhile reach the table and the progress is shown again.
    static constexpr std::chrono::milliseconds kRefreshInterval{100};

    // Builds the page's controls, laid out for a page of the main window, and restores the
    // last run's settings.
    explicit MiningPage(QWidget *parent = nullptr);
    // Stops a run that still goes on.
    ~MiningPage() override;

    // Where the queries go. Mining always asks for the service's JSON list: any other reply
    // fails the query.
    void setQueryOptions(const QueryOptions &options);
    // How politely to query: at most concurrency at once, interval between two starts, at most
    // maxQueries queries a run; when the service refuses, the pace slows down at most to one at
    // a time maxInterval apart (MiningPace). The defaults are those of the command line; the
    // page shows the first three, and the pace while the service makes it slower. The query
    // limit is also the seller's to change on the page (maxQueriesBox, 1 to kMaxQueriesOnPage),
    // and is kept with the page's settings; this call sets it over the one kept.
    void setPoliteness(int concurrency, std::chrono::milliseconds interval, int maxQueries,
        std::chrono::milliseconds maxInterval = kDefaultMaxMiningInterval);

    // Makes the source a run asks; by default one that queries the service over HTTP.
    using QuerySourceFactory = std::function<std::unique_ptr<QuerySource>(const QueryOptions &)>;
    void setQuerySourceFactory(QuerySourceFactory factory);

    // Where runs are recorded and what marks a keyword as new; none by default. The history must
    // outlive the page.
    void setHistory(WindowHistory *history);
    // Opens the folder of an export; the desktop's by default.
    void setLinkOpener(LinkOpener opener);

    // What the next run would mine, read from the controls.
    MiningOptions miningOptions();

    bool isRunning() const;
    // 开始: mines the names on the page; does nothing while a run goes on or when there is no
    // name (the page then says so).
    void start();
    // 停止: ends the run; queries in flight are cancelled, what was found stays. The run ends
    // (runEnded()) from the event loop, once.
    void stop();
    // 继续上次的挖掘: continues the last unfinished run of the names and options on the page, as
    // the command line's --resume does: what it was answered is not asked again, and the table
    // ends as that of a run never stopped. Does nothing while a run goes on; says why when there
    // is no such run or it goes on in another process.
    void resume();
    // Whether the page offers resume(): the history holds an unfinished run of these names and
    // options. Looked up again a moment after they change, and when a run ends.
    bool canResume() const;
    // Looks it up now rather than a moment later.
    void checkResumable();

    // Adds the names of a file to those typed, leaving out those already there: a text file one
    // a line, the first column of a .csv, or of the first sheet of an .xlsx (UTF-8 or GBK for
    // text). On failure the names stay as they were, the page says why, and false is returned.
    bool importNames(const QString &path);
    // Loads suffixes from a file read as importNames() reads it, and turns them on.
    bool loadSuffixes(const QString &path);

signals:
    // A keyword of the table was double-clicked.
    void keywordChosen(const QString &keyword);
    // A run started (开始 or 继续上次的挖掘).
    void runStarted();
    // A run ended: every query reported, or it was stopped.
    void runEnded();
    // What the page's status line says now, whole (empty when it says nothing).
    void said(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The page's controls, made when the page first shows or one of them is first needed (its
    // options read or set, a run started): the window starts without their cost. Each is named
    // after its member ("c.startButton"); the keyword table's own after theirs ("filterEdit").
    MiningPageControls &controls();
    void connectControls();
    // Shows the politeness set last on the page's label.
    void showPoliteness();
    void loadSettings();
    void saveSettings();
    void chooseNamesFile();
    void chooseSuffixFile();
    void startRun(const MiningOptions &options, std::optional<RunResumption> resumption);
    void optionsChanged();
    void showPlan();
    void refresh();
    void flushRows();
    void showProgress();
    void endRun();
    void updateControls();
    void updateSuffixText();
    void say(const QString &text, const QString &details = {});

    QueryOptions m_queryOptions;
    QuerySourceFactory m_makeSource;
    int m_concurrency = kDefaultMiningConcurrency;
    std::chrono::milliseconds m_interval = kDefaultMiningInterval;
    int m_maxQueries = kDefaultMaxQueries;
    std::chrono::milliseconds m_maxInterval = kDefaultMaxMiningInterval;
    QStringList m_suffixes; // loaded from a file
    QString m_suffixFile;   // its name, to show
    LinkOpener m_openLink = openWithDesktop;

    MiningPageControls m_controls;
    bool m_built = false;
    MinedKeywordModel *m_model = nullptr;     // the keyword table's, made with the controls
    std::optional<MiningStatusLine> m_status; // made with the controls
    // The unfinished run resume() would continue; 0 when none.
    qint64 m_resumable = 0;
    // A moment after the names or options change: looks for a run to continue, says the plan.
    QTimer m_resumeCheck;

    WindowHistory *m_history = nullptr;
    // The run; kept after it ends, until the next one starts.
    std::unique_ptr<MiningRun> m_run;
    bool m_running = false;
    bool m_shown = false;
    bool m_stopping = false;
    QTimer m_refresh;
};

} // namespace queyu
