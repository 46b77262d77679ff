/*
 * Lays the text out line by line and stops at the last line allowed, which takes all the remaining
 * text and is elided to the width.
 */
#include "FittedText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace queyu {

QString fittedText(const QString &text, const QFont &font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With maxLines 2, the second line made is used only for where it starts. maxLines has to
        // be at least 1 for this to be met.
        if (lines.size() == maxLines - 1) {
            // The last line holds the rest, cut short with "…" when it is too long.
            lines << QFontMetrics(font).elidedText(
                text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(u'\n');
}

} // namespace queyu
