#include "MiningStatusLine.h"

#include "FittedText.h"
#include "KeywordMiner.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace queyu {

MiningStatusLine::MiningStatusLine(QProgressBar *bar, QLabel *label)
    : m_bar(bar)
    , m_label(label)
    , m_barTip(bar->toolTip())
{ }

void MiningStatusLine::say(const QString &text, const QString &details)
{
    m_said = text;
    // Two lines of the label at most; what does not fit is in the tooltip, which is always whole.
    m_label->setText(fittedText(text, m_label->font(), m_label->width(), 2));
    m_label->setToolTip(details.isEmpty() ? text : text + u'\n' + details);
}

void MiningStatusLine::showPlan(const QString &shortText, const QString &text)
{
    // A run that ended stays on the bar until there is another plan to show.
    if (shortText.isEmpty() && m_runShown)
        return;
    m_runShown = false;
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setFormat(shortText);
    m_bar->setToolTip(text.isEmpty() ? m_barTip : text + u'\n' + m_barTip);
}

void MiningStatusLine::showRunStarted()
{
    m_runShown = true;
    m_bar->setFormat(QStringLiteral("%v/%m"));
    m_bar->setToolTip(m_barTip);
}

void MiningStatusLine::showProgress(const MiningProgress &progress)
{
    m_bar->setRange(0, std::max(1, progress.planned));
    m_bar->setValue(progress.done);
}

} // namespace queyu
