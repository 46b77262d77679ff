/*
 * Makes a multi-line text editor behave as a single line that wraps and grows in height. Typing,
 * pasting and insertAtCaret() change the document and so reach edited(); setText() goes the same
 * way but is silenced by m_setting, which lets an owner write to the box in answer to edited()
 * without a loop. The height is refitted whenever the document's size or the box's width changes.
 */
#include "TitleBox.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace queyu {

namespace {

// The range check matters: Chinese characters are letters to isLetterOrNumber() too, and they need
// no space between them.
bool isLatinOrDigit(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

} // namespace

TitleBox::TitleBox(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &TitleBox::fitHeight);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_setting)
            emit edited(text());
    });
    fitHeight();
}

QString TitleBox::text() const
{
    // toPlainText() gives paragraph breaks as newlines, so a break that did get into the document
    // is dropped here.
    QString text = toPlainText();
    text.remove(u'\n');
    text.remove(QChar::ParagraphSeparator);
    return text;
}

void TitleBox::setText(const QString &text)
{
    // Leaving equal text alone keeps the caret where the user is typing; setPlainText() would also
    // drop the undo history.
    if (text == this->text())
        return;
    m_setting = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    m_setting = false;
}

// With the caret right after "iphone", "15" goes in as " 15"; 手机 goes in as it is. An empty word
// gets no spaces, which also keeps front() and back() from being called on it.
void TitleBox::insertAtCaret(const QString &word)
{
    QTextCursor cursor = textCursor();
    const QString all = toPlainText();
    const int at = cursor.position();
    QString inserted = word;
    if (at > 0 && !word.isEmpty() && isLatinOrDigit(all.at(at - 1)) && isLatinOrDigit(word.front()))
        inserted.prepend(u' ');
    if (at < all.size() && !word.isEmpty() && isLatinOrDigit(all.at(at))
        && isLatinOrDigit(word.back()))
        inserted.append(u' ');
    cursor.insertText(inserted);
    setTextCursor(cursor);
}

QSize TitleBox::minimumSizeHint() const
{
    // The height is the one fitHeight() has fixed, so layouts ask for no other.
    return {fontMetrics().averageCharWidth() * 8, height()};
}

QSize TitleBox::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 40, height()};
}

void TitleBox::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void TitleBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    // Breaks are removed without a space in their place, so a title pasted in two lines joins up:
    // 红枣 over 枸杞 becomes 红枣枸杞.
    text.replace(u'\r', QString()).replace(u'\n', QString());
    textCursor().insertText(text.trimmed());
}

void TitleBox::keyPressEvent(QKeyEvent *event)
{
    // One line: Enter ends nothing and starts no line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget, which may use Enter for its own
        // purpose.
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TitleBox::fitHeight()
{
    // The width comes first, as the document's height depends on where its lines wrap.
    document()->setTextWidth(viewport()->width());
    const int lines = int(std::ceil(document()->size().height()));
    // An empty box still stands one line high.
    const int least = fontMetrics().lineSpacing() + 2 * int(document()->documentMargin());
    const int frame = 2 * frameWidth();
    // This can bring fitHeight() back through resizeEvent(). It settles, because the height
    // follows from the text and the width, not from the former height.
    setFixedHeight(std::max(lines, least) + frame);
}

} // namespace queyu
