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

    // From now on the bar shows "done/planned" (before the first run, nothing).
    void showRunStarted();
    // The bar at progress's queries done of planned.
    void showProgress(const MiningProgress &progress);

private:
    QProgressBar *m_bar;
    QLabel *m_label;
    QString m_said;
};

} // namespace queyu
