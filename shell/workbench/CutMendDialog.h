#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace queyu {

// Mends the cut of one keyword: shows the keyword and its words; the seller selects characters
// of it that belong together and 加入我的词典 hands them on (wordChosen()) and closes.
class CutMendDialog : public QDialog
{
    Q_OBJECT
public:
    CutMendDialog(const QString &keyword, const QStringList &words, QWidget *parent = nullptr);

    QLineEdit *keywordEdit() const { return m_keyword; }
    QPushButton *addButton() const { return m_add; }

signals:
    // The characters selected, white space around them dropped.
    void wordChosen(const QString &word);

private:
    QLineEdit *m_keyword = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace queyu
