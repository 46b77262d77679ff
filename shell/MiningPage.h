#pragma once

#include "KeywordMiner.h"
#include "MiningOptions.h"
#include "QueryOptions.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace queyu {

class MinedKeywordModel;
class QuerySource;
class RunRecorder;
class WindowHistory;

// The 长尾挖掘 page: mines the long tail of keywords for the names typed on it, with
// KeywordMiner, and shows the keywords in a table while the run goes on. The names, the expansion
// and the depth of the last run are kept in the user's settings and come back with the next page.
// Nothing on the page blocks the window: queries run in the background, rows reach the table in
// batches a few times a second.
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
    // page shows the first three, and the pace while the service makes it slower.
    void setPoliteness(int concurrency, std::chrono::milliseconds interval, int maxQueries,
        std::chrono::milliseconds maxInterval = kDefaultMaxMiningInterval);

    // Makes the source a run asks; by default one that queries the service over HTTP.
    using QuerySourceFactory = std::function<std::unique_ptr<QuerySource>(const QueryOptions &)>;
    void setQuerySourceFactory(QuerySourceFactory factory);

    // Where runs are recorded and what marks a keyword as new; none by default. The history must
    // outlive the page.
    void setHistory(WindowHistory *history);

    // What the next run would mine, read from the controls.
    MiningOptions miningOptions() const;

    bool isRunning() const;
    // 开始: mines the names on the page; does nothing while a run goes on or when there is no
    // name (the page then says so).
    void start();
    // 停止: ends the run; queries in flight are cancelled, what was found stays. The run ends
    // (runEnded()) from the event loop, once.
    void stop();

    // Replaces the names with those of a text file, one a line (UTF-8 or GBK). On failure the
    // names stay as they were, the page says why, and false is returned.
    bool importNames(const QString &path);
    // Loads suffixes from a text file, one a line (UTF-8 or GBK), and turns them on.
    bool loadSuffixes(const QString &path);
    // Write the table's rows, as it shows them (filtered and sorted), to path as CSV (UTF-8 with
    // a byte-order mark) or as an Excel workbook. The page tells how it went.
    bool exportCsv(const QString &path);
    bool exportXlsx(const QString &path);
    // Copies the selected rows, as the table shows them, to the clipboard as tab-separated text.
    void copySelection();

    // The rows the table shows, in its order.
    MinedKeywordList shownRows() const;
    const MinedKeywordModel *model() const { return m_model; }

    // The controls, made when the page first shows or one of them is asked for; their object
    // names are their function names.
    QLabel *namesLabel() const { return controls().namesLabel; }
    QPlainTextEdit *namesEdit() const { return controls().namesEdit; }
    QPushButton *importButton() const { return controls().importButton; }
    QLabel *expandLabel() const { return controls().expandLabel; }
    QCheckBox *lettersBox() const { return controls().lettersBox; }
    QCheckBox *digitsBox() const { return controls().digitsBox; }
    QCheckBox *suffixBox() const { return controls().suffixBox; }
    QPushButton *suffixButton() const { return controls().suffixButton; }
    QLabel *depthLabel() const { return controls().depthLabel; }
    QSpinBox *depthBox() const { return controls().depthBox; }
    QLabel *politenessLabel() const { return controls().politenessLabel; }
    QPushButton *startButton() const { return controls().startButton; }
    QPushButton *stopButton() const { return controls().stopButton; }
    QProgressBar *progressBar() const { return controls().progressBar; }
    QLabel *statusLabel() const { return controls().statusLabel; }
    QLabel *filterLabel() const { return controls().filterLabel; }
    QLineEdit *filterEdit() const { return controls().filterEdit; }
    QPushButton *copyButton() const { return controls().copyButton; }
    QPushButton *csvButton() const { return controls().csvButton; }
    QPushButton *xlsxButton() const { return controls().xlsxButton; }
    QTableView *table() const { return controls().table; }

signals:
    // A keyword of the table was double-clicked.
    void keywordChosen(const QString &keyword);
    // A run ended: every query reported, or it was stopped.
    void runEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Failure
    {
        QString query;
        QString reason;
    };

    // The page's controls; made by controls() on first use.
    struct Controls
    {
        QLabel *namesLabel = nullptr;
        QPlainTextEdit *namesEdit = nullptr;
        QPushButton *importButton = nullptr;
        QLabel *expandLabel = nullptr;
        QCheckBox *lettersBox = nullptr;
        QCheckBox *digitsBox = nullptr;
        QCheckBox *suffixBox = nullptr;
        QPushButton *suffixButton = nullptr;
        QLabel *depthLabel = nullptr;
        QSpinBox *depthBox = nullptr;
        QLabel *politenessLabel = nullptr;
        QPushButton *startButton = nullptr;
        QPushButton *stopButton = nullptr;
        QProgressBar *progressBar = nullptr;
        QLabel *statusLabel = nullptr;
        QLabel *filterLabel = nullptr;
        QLineEdit *filterEdit = nullptr;
        QPushButton *copyButton = nullptr;
        QPushButton *csvButton = nullptr;
        QPushButton *xlsxButton = nullptr;
        QTableView *table = nullptr;
    };
    const Controls &controls() const;
    void createControls(Controls &c);
    void loadSettings();
    void saveSettings() const;
    void chooseNamesFile();
    void chooseSuffixFile();
    void chooseExport(bool xlsx);
    void refresh();
    void flushRows();
    QList<bool> newMarks(const MinedKeywordList &rows);
    void showProgress();
    void onFinished();
    void endRun(bool stopped);
    void updateControls();
    void updateSuffixText();
    void say(const QString &text, const QString &details = {});
    QString failureList() const;

    QueryOptions m_queryOptions;
    QuerySourceFactory m_makeSource;
    int m_concurrency = kDefaultMiningConcurrency;
    std::chrono::milliseconds m_interval = kDefaultMiningInterval;
    int m_maxQueries = kDefaultMaxQueries;
    std::chrono::milliseconds m_maxInterval = kDefaultMaxMiningInterval;
    QStringList m_suffixes; // loaded from a file
    QString m_suffixFile;   // its name, to show

    mutable Controls m_controls;
    mutable bool m_built = false;
    MinedKeywordModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr; // made with the controls

    // The run; kept after it ends, until the next one starts.
    std::unique_ptr<QuerySource> m_source;
    std::unique_ptr<KeywordMiner> m_miner;
    WindowHistory *m_history = nullptr;
    std::unique_ptr<RunRecorder> m_recorder; // the run's, while the history records
    // Per query text: the keywords of its previous answer, or nullopt when it had none; read once
    // a run.
    QHash<QString, std::optional<QSet<QString>>> m_previousKeywords;
    bool m_running = false;
    bool m_shown = false;
    bool m_stopping = false;
    MinedKeywordList m_pending; // found, not in the table yet
    QList<Failure> m_failures;
    MiningProgress m_lastProgress;
    QElapsedTimer m_elapsed;
    QTimer m_refresh;
};

} // namespace queyu
