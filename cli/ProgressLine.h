#pragma once

#include "KeywordMiner.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <optional>

namespace queyu {

// The one-line progress display on standard error: queries done/planned, keywords found,
// failures and elapsed time, and the wait the service asked for while it lasts, or else the pace
// while the service makes the run slow down, redrawn in place with a carriage return. Does
// nothing when disabled.
class ProgressLine
{
public:
    explicit ProgressLine(bool enabled);

    // Redraws the line with the run's progress, pace and the wait the service asked for.
    void show(const queyu::MiningProgress &progress, const queyu::MiningPace &pace,
        const std::optional<queyu::ServiceWait> &wait = std::nullopt);
    // Wipes the line, so that other text can be written where it stood; show() brings it back.
    void clear();
    // Draws the line a last time and ends it with a line break.
    void finish(const queyu::MiningProgress &progress, const queyu::MiningPace &pace);

private:
    bool m_enabled;
    qsizetype m_drawnWidth = 0; // in terminal columns
    QElapsedTimer m_elapsed;
};

} // namespace queyu
