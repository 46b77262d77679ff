#pragma once

#include "HistoryDiff.h"
#include "HistoryReader.h"
#include "HistoryRun.h"
#include "KeywordHeat.h"
#include "RunContents.h"

#include <QWidget>
#include <memory>

class QLabel;
class QSplitter;
class QTabWidget;

namespace queyu {

class BluePanel;
class ChangesPanel;
class HistoryFollower;
class KeywordTable;
class NewWordsPanel;
class RadarPanel;
class RootsPanel;
class RunsPanel;
class WatchesPanel;
class AlertsPanel;
class WorkbenchTasks;
class WorkbenchWords;

// The workbench (工作台): a window of its own, resizable, over the keyword history, where a
// seller works with the results of the runs: the runs on the left (RunsPanel); on the right the
// chosen run's keywords (KeywordTable), root words (RootsPanel), new words (NewWordsPanel), what
// changed since an earlier run (ChangesPanel) and over the last runs of its names (RadarPanel). Its
// size, place and dividers are kept in the window's settings.
//
// Everything is read from the history file on a thread of the workbench's own, the history
// opened to read only; the window stays responsive while a large run loads. While it is open it
// follows the history (HistoryFollower): runs that start, grow or end, in this program or
// another, show in the list and, for the run shown, in its panels, each keeping the seller's
// place, selection and filter. It writes to the history only to delete a run the user confirmed
// and, in its 监控 tab (WatchesPanel), to keep the watches and run the due ones; 继续 is for its
// opener to do (continueRequested()).
class WorkbenchWindow : public QWidget
{
    Q_OBJECT
public:
    // A top-level window over the history at historyPath.
    explicit WorkbenchWindow(const QString &historyPath, QWidget *parent = nullptr);
    ~WorkbenchWindow() override;

    QString historyPath() const { return m_historyPath; }
    // Lists the runs again and shows run runId (0: the newest run).
    void showRun(qint64 runId);
    // The run shown (or being loaded); 0 when none.
    qint64 shownRun() const { return m_runId; }
    // Asks whether to delete run runId (it cannot be undone), and deletes it when the user says
    // so. Returns at once: the question is window-modal.
    void askToDelete(qint64 runId);
    // Deletes run runId from the history without asking; false with the reason said when the
    // history refuses (the run still running, the file not writable).
    bool deleteRun(qint64 runId);
    // Opens the user's dictionary or stop list for editing; the root words are counted again
    // once it is saved.
    void editWordList(bool dictionary);
    // Opens a small window to mend keyword's cut: the characters selected there go into the
    // user's dictionary (addToDictionary()).
    void mendCut(const QString &keyword);
    // Adds words to the user's dictionary, those it has not yet, and counts the cuts, the root
    // words and the title again; false with the reason said when the file cannot be written.
    bool addToDictionary(const QStringList &words);
    // Counts the roots of the name chosen again, with the data chosen, in the background; says
    // done when shown (nothing when done is empty), or why the data could not be read.
    void countRootsAgain(const QString &done);

    // Shows text in the status line.
    void say(const QString &text);

    RunsPanel *runsPanel() const { return m_runs; }
    KeywordTable *keywordTable() const { return m_keywords; }
    RootsPanel *rootsPanel() const { return m_roots; }
    ChangesPanel *changesPanel() const { return m_changes; }
    BluePanel *bluePanel() const { return m_blue; }
    RadarPanel *radarPanel() const { return m_radar; }
    WatchesPanel *watchesPanel() const { return m_watches; }
    NewWordsPanel *newWordsPanel() const { return m_newWords; }
    QTabWidget *tabs() const { return m_tabs; }
    QSplitter *splitter() const { return m_splitter; }
    QLabel *statusLabel() const { return m_status; }
    // What follows the history while the window is shown.
    HistoryFollower *follower() const { return m_follower; }

signals:
    // The runs were listed again (asked for, or as the history changed).
    void runsListed();
    // The run's keywords and root words are shown.
    void runShown(qint64 runId);
    // The root words were counted again after a word list was saved or data was chosen.
    void rootsRecounted();
    // The keywords' cuts and the new words of the run shown are shown.
    void wordsCounted();
    // The changes table shows a comparison (or why there is none).
    void changesShown();
    // Where a keyword stood across the runs is shown.
    void sightingsShown(const QString &keyword);
    // 继续 was asked for an interrupted mining run.
    void continueRequested(qint64 runId);
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    // The size, place and dividers kept in the settings; the size and place fitted to the
    // screen (fitWindowToScreen()).
    void restoreLayout();
    void saveLayout() const;
    void listRuns();
    // Reads run runId and shows it; again (the run shown, read again as it changed) keeps the
    // status line as it is meanwhile.
    void loadRun(qint64 runId, bool again = false);
    void showContents(RunContents contents);
    // The runs listed again as the history changed.
    void followRuns(const QList<RunInfo> &runs);
    // Compares the run shown with the earlier run chosen, or (0) the one the history's rule takes.
    void compare(qint64 chosen);
    // Where keyword stood in each run, within scope.
    void showSightings(const QString &keyword, const SightingScope &scope);
    // Counts the root words again (countRootsAgain()), then the cuts and new words.
    void recount(const QString &said);

    QString m_historyPath;
    std::unique_ptr<WorkbenchTasks> m_tasks;
    qint64 m_runId = 0;
    RunInfo m_run;             // of the contents shown
    QList<KeywordHeat> m_heat; // of the contents shown, for counting the roots again
    QList<std::pair<QString, QList<KeywordHeat>>> m_nameHeat; // and of each of its names
    quint64 m_loads = 0;       // loads asked for; an answer to an older one is dropped
    quint64 m_comparisons = 0; // likewise for comparisons
    bool m_shown = false;      // the dividers are restored on the first show
    QString m_summary;         // what the status line said of the run shown (or being read)
    HistoryFollower *m_follower = nullptr;

    QSplitter *m_splitter = nullptr;
    RunsPanel *m_runs = nullptr;
    QTabWidget *m_tabs = nullptr;
    KeywordTable *m_keywords = nullptr;
    RootsPanel *m_roots = nullptr;
    ChangesPanel *m_changes = nullptr;
    BluePanel *m_blue = nullptr;
    RadarPanel *m_radar = nullptr;
    WatchesPanel *m_watches = nullptr;
    AlertsPanel *m_alerts = nullptr;
    NewWordsPanel *m_newWords = nullptr;
    WorkbenchWords *m_words = nullptr; // the cuts, the new words and mending them
    QLabel *m_status = nullptr;
};

} // namespace queyu
