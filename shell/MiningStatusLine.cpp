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
{ }

void MiningStatusLine::say(const QString &text, const QString &details)
{
    m_said = text;
    // Two lines of the label at most; what does not fit is in the tooltip, which is always whole.
    m_label->setText(fittedText(text, m_label->font(), m_label->width(), 2));
    m_label->setToolTip(details.isEmpty() ? text : text + u'\n' + details);
}

void MiningStatusLine::showRunStarted()
{
    m_bar->setFormat(QStringLiteral("%v/%m"));
}

void MiningStatusLine::showProgress(const MiningProgress &progress)
{
    m_bar->setRange(0, std::max(1, progress.planned));
    m_bar->setValue(progress.done);
}

} // namespace queyu
