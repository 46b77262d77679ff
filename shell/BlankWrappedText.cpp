#include "BlankWrappedText.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace queyu {

namespace {

constexpr QChar kWordJoiner(0x2060);

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

// The text with a word joiner between any two characters that have no blank between them, so
// that the layout finds no place to break but at the blanks; and, for each character of that
// text, the index of the original character it shows (-1 for a joiner).
QString joined(const QString &text, QList<int> *origin)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i > 0 && !isBlank(c) && !isBlank(text[i - 1]) && !c.isLowSurrogate()) {
            out += kWordJoiner;
            origin->append(-1);
        }
        out += c;
        origin->append(int(i));
    }
    return out;
}

struct Laid
{
    QStringList lines;
    int height = 0;
};

Laid layOut(const QString &text, const QFont &font, int width, QTextLayout *keep = nullptr)
{
    QList<int> origin;
    const QString shown = joined(text, &origin);
    QTextLayout local;
    QTextLayout &layout = keep ? *keep : local;
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Laid laid;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        QString lineText;
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i) {
            if (origin[i] >= 0)
                lineText += text[origin[i]];
        }
        while (!lineText.isEmpty() && isBlank(lineText.back()))
            lineText.chop(1);
        laid.lines.append(lineText);
    }
    layout.endLayout();
    laid.height = int(std::ceil(y));
    return laid;
}

} // namespace

QStringList BlankWrappedText::lines(const QString &text, const QFont &font, int width)
{
    return layOut(text, font, width).lines;
}

int BlankWrappedText::height(const QString &text, const QFont &font, int width)
{
    return layOut(text, font, width).height;
}

void BlankWrappedText::draw(
    QPainter &painter, const QRect &rect, const QString &text, const QFont &font)
{
    QTextLayout layout;
    layOut(text, font, rect.width(), &layout);
    layout.draw(&painter, rect.topLeft());
}

} // namespace queyu
