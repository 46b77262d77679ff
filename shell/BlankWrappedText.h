#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace queyu {

// Text wrapped the way a label that breaks lines at its blanks wraps it: a line breaks only at a
// blank, never between two other characters (Qt would break Chinese text between any two
// characters), unless a single word is wider than the line. The blanks where a line breaks are
// not shown. The text itself is left as it is.
class BlankWrappedText
{
public:
    // The lines of text at this width, each without the blanks it ends with.
    static QStringList lines(const QString &text, const QFont &font, int width);
    // The height the lines take.
    static int height(const QString &text, const QFont &font, int width);
    // Draws the lines from the top left of rect, in the painter's pen.
    static void draw(QPainter &painter, const QRect &rect, const QString &text, const QFont &font);
};

} // namespace queyu
