#pragma once

#include <QTextEdit>

namespace queyu {

// The title box: one line of text the seller edits in place (type, delete, cut and paste to
// reorder), wrapped anywhere (a title has no spaces) and always as tall as the whole title at
// its width, so that no part of it is out of sight. Line breaks typed or pasted are dropped.
class TitleBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit TitleBox(QWidget *parent);

    QString text() const;
    // Shows text, the caret after it; says nothing through edited().
    void setText(const QString &text);
    // Puts word in at the caret (a space before or after it where it would join two Latin words
    // or numbers into one), as the seller's own edit.
    void insertAtCaret(const QString &word);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // The seller changed the text.
    void edited(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitHeight();

    bool m_setting = false;
};

} // namespace queyu
