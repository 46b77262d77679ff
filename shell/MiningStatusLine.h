#pragma once

#include <QString>

class QLabel;
class QProgressBar;

namespace queyu {

struct MiningProgress;

// How a run of the 长尾挖掘 page goes, shown under its inputs: the bar holds the queries done of
// those planned, the label what the page says, fitted into two lines, with the whole text and any
// details (such as the failed queries) on hover.
class MiningStatusLine
{
public:
    // Shows on bar and label, which must outlive this.
    MiningStatusLine(QProgressBar *bar, QLabel *label);

    // Says text in two lines of the label at most; its tooltip holds text and, on a line of their
    // own, details, whole.
    void say(const QString &text, const QString &details = {});
    // What was said last, whole.
    const QString &said() const { return m_said; }

    // Between runs: the bar shows shortText, empty, with text on hover before its own tooltip;
    // nothing when shortText is empty (no plan) and no run started before.
    void showPlan(const QString &shortText, const QString &text);
    // From now on the bar shows "done/planned" (before the first run, nothing), until showPlan().
    void showRunStarted();
    // The bar at progress's queries done of planned.
    void showProgress(const MiningProgress &progress);

private:
    QProgressBar *m_bar;
    QLabel *m_label;
    QString m_said;
    QString m_barTip;        // the bar's own tooltip
    bool m_runShown = false; // the bar shows a run, not a plan
};

} // namespace queyu
