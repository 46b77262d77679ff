#pragma once

#include "HistoryDiff.h"
#include "HistoryRun.h"
#include "KeywordHeat.h"
#include "RunContents.h"

#include <QWidget>
#include <memory>

class QLabel;
class QSplitter;
class QTabWidget;

namespace queyu {

class ChangesPanel;
class KeywordTable;
class NewWordsPanel;
class RootsPanel;
class RunsPanel;
class WorkbenchTasks;
class WorkbenchWords;

// The workbench (工作台): a window of its own, resizable, over the keyword history, where a
// seller works with the results of the runs: the runs on the left (RunsPanel); on the right the
// chosen run's keywords (KeywordTable), root words (RootsPanel) and what changed since an
// earlier run (ChangesPanel). Its size, place and dividers are kept in the window's settings.
//
// Everything is read from the history file on a thread of the workbench's own, the history
// opened to read only; the window stays responsive while a large run loads. It writes to the
// history only to delete a run the user confirmed; 继续 is for its opener to do
// (continueRequested()).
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
    // Counts the roots of the name chosen again, in the background; says done when shown.
    void countRootsAgain(const QString &done);

    // Shows text in the status line.
    void say(const QString &text);

    RunsPanel *runsPanel() const { return m_runs; }
    KeywordTable *keywordTable() const { return m_keywords; }
    RootsPanel *rootsPanel() const { return m_roots; }
    ChangesPanel *changesPanel() const { return m_changes; }
    NewWordsPanel *newWordsPanel() const { return m_newWords; }
    QTabWidget *tabs() const { return m_tabs; }
    QSplitter *splitter() const { return m_splitter; }
    QLabel *statusLabel() const { return m_status; }

signals:
    // The runs were listed again.
    void runsListed();
    // The run's keywords and root words are shown.
    void runShown(qint64 runId);
    // The root words were counted again after a word list was saved.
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

private:
    void createControls();
    void restoreLayout();
    void saveLayout() const;
    void listRuns();
    void loadRun(qint64 runId);
    void showContents(RunContents contents);
    // Compares the run shown with the earlier run chosen, or (0) the one the history's rule takes.
    void compare(qint64 chosen);
    void showSightings(const QString &keyword);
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

    QSplitter *m_splitter = nullptr;
    RunsPanel *m_runs = nullptr;
    QTabWidget *m_tabs = nullptr;
    KeywordTable *m_keywords = nullptr;
    RootsPanel *m_roots = nullptr;
    ChangesPanel *m_changes = nullptr;
    NewWordsPanel *m_newWords = nullptr;
    WorkbenchWords *m_words = nullptr; // the cuts, the new words and mending them
    QLabel *m_status = nullptr;
};

} // namespace queyu
