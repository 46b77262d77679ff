#pragma once

#include "MiningPage.h"

#include <QObject>
#include <memory>

class QPushButton;

namespace queyu {

class HistoryReader;
class RunContinuation;
class WindowHistory;
class WorkbenchWindow;

// The way from the 长尾挖掘 page to the workbench: a button 工作台 on the page, enabled once the
// history holds a run (looked up when the page shows and when a run ends; a run that ended
// makes it stand out), which opens the workbench on the page's last run: the newest run of the
// names on the page, else the newest run. One workbench at a time: asked again, it comes to the
// front on that run. 继续 in the workbench continues a run here (RunContinuation). Nothing of the
// workbench is made before it is first opened.
class WorkbenchLauncher : public QObject
{
    Q_OBJECT
public:
    // The button goes on page; history (which must outlive the launcher) says where the runs are.
    WorkbenchLauncher(MiningPage *page, WindowHistory *history);
    ~WorkbenchLauncher() override;

    // The button, made when the page first shows (or now).
    QPushButton *button();
    // The workbench while it is open; null before and after.
    WorkbenchWindow *window() const { return m_window.get(); }

    // Makes the source a continued run (继续 in the workbench) asks; by default one that
    // queries the service over HTTP, as the page's runs do.
    void setQuerySourceFactory(MiningPage::QuerySourceFactory factory);
    // The continued run, once 继续 was asked for; null before.
    RunContinuation *continuation() const { return m_continuation; }

    // Looks up whether the history holds a run, and enables the button accordingly.
    void checkHistory();
    // Opens the workbench on the page's last run, or brings it to the front on that run.
    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString historyPath() const;
    HistoryReader *historyReader(std::unique_ptr<HistoryReader> *own) const;
    qint64 lastRunOfPage() const;
    void continueRun(qint64 runId);

    MiningPage *m_page;
    WindowHistory *m_history;
    QPushButton *m_button = nullptr;
    MiningPage::QuerySourceFactory m_makeSource;
    RunContinuation *m_continuation = nullptr;
    std::unique_ptr<WorkbenchWindow> m_window;
};

} // namespace queyu
