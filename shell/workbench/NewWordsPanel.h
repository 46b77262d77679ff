#pragma once

#include "NewWordDiscovery.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace queyu {

// 发现的新词: the words the shown run's keywords suggest for the user's dictionary (strings
// they use as words that no dictionary has), with how many keywords and queries hold them and
// how firmly they hold together; 接受 on a row hands its word on (accepted()). Nothing changes
// the cut until a word is accepted.
class NewWordsPanel : public QWidget
{
    Q_OBJECT
public:
    // The most rows shown: the rest are the least supported.
    static constexpr int kShown = 300;

    explicit NewWordsPanel(QWidget *parent = nullptr);

    void setWords(const QList<NewWord> &words);
    const QList<NewWord> &words() const { return m_words; }

    QTableWidget *table() const { return m_table; }
    // The 接受 button of a row; nullptr when there is no such row.
    QPushButton *acceptButton(int row) const;

signals:
    void accepted(const QString &word);

private:
    QList<NewWord> m_words;
    QLabel *m_countLabel = nullptr;
    QTableWidget *m_table = nullptr;
};

} // namespace queyu
