#pragma once

#include "RootWords.h"
#include "TitleBuilder.h"

#include <QHash>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QTextEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace queyu {

// The title a seller builds from a run's root words: the title as it stands, its length in the
// marketplace's units against the budget ("已用 52 / 60", red and left whole when over), the
// share of the keywords' heat it covers, and the words it is made of, each marked:
//  - 必含: picked by the seller (a clicked root word, or one marked so): kept by 自动组合;
//  - 自动: added by 自动组合, which chooses these anew each time;
//  - 排除: left out, and kept out by 自动组合 (with every root word it occurs in).
// The words are placed and joined as the analysis library's title builder does.
class TitleBuilderPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Mark { Must, Auto, Avoid };

    explicit TitleBuilderPanel(QWidget *parent = nullptr);

    // The root words the title is built from (the run's, counted again); the words chosen stay.
    void setRootWords(RootWordTable table);
    // Another run's root words (0: none): the title becomes that run's own, as it was left
    // when the run was last shown, or empty the first time. The panel keeps one title a run
    // while it lives; the budget is the same for all.
    void setRun(qint64 runId, RootWordTable table);
    qint64 run() const { return m_runId; }
    // Drops the title kept for runId (a run deleted).
    void forgetRun(qint64 runId);

    const Title &title() const { return m_title; }
    int budget() const;
    void setBudget(int budget);
    // The words marked mark, in the order the list shows them.
    QStringList words(Mark mark) const;
    // Marks word (in normal form) so, adding it when it is not listed.
    void setMark(const QString &word, Mark mark);
    // Whether the title holds word (必含 or 自动).
    bool holds(const QString &word) const;

    // The title, read-only, wrapped onto as many lines as it takes at the panel's width.
    QTextEdit *titleEdit() const { return m_titleEdit; }
    QLabel *usedLabel() const { return m_usedLabel; }
    QLabel *coverageLabel() const { return m_coverageLabel; }
    QSpinBox *budgetBox() const { return m_budgetBox; }
    QPushButton *autoButton() const { return m_autoButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    QListWidget *wordList() const { return m_wordList; }
    // A word typed here is added as 必含 when Enter is pressed.
    QLineEdit *wordEdit() const { return m_wordEdit; }

public slots:
    // Puts root in the title as a 必含 word, or takes it out when the title holds it.
    void toggleRoot(const QString &root);
    // Puts word in the title as a 必含 word (one 自动 or 排除 becomes 必含).
    void addWord(const QString &word);
    // Takes word out of the title and the list; nothing when it is not there.
    void removeWord(const QString &word);
    // 自动组合: the 必含 words, then the hottest root words that fit the budget, none 排除.
    void autoCompose();
    void copyTitle();
    // Removes every word.
    void clearTitle();

signals:
    void titleChanged(const QString &title);
    // What a button did, or why it could not, in a sentence for the user.
    void said(const QString &text);

private:
    struct Entry
    {
        QString word;
        Mark mark;
    };

    void createControls();
    // Marks (or, with no mark, removes) the words selected in the list.
    void markSelected(std::optional<Mark> mark);
    void compose();
    void showTitle();
    void showWords();
    QString refusal() const;

    RootWordTable m_table;
    qint64 m_runId = 0;
    QList<Entry> m_entries;
    QHash<qint64, QList<Entry>> m_keptEntries; // of the other runs shown
    Title m_title;
    // The words stand in the order 自动组合 gave them, not placed by their keywords.
    bool m_builtOrder = false;
    QTextEdit *m_titleEdit = nullptr;
    QLabel *m_usedLabel = nullptr;
    QLabel *m_coverageLabel = nullptr;
    QSpinBox *m_budgetBox = nullptr;
    QPushButton *m_autoButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QToolButton *m_clearButton = nullptr;
    QListWidget *m_wordList = nullptr;
    QLineEdit *m_wordEdit = nullptr;
    QAction *m_mustAction = nullptr;
    QAction *m_avoidAction = nullptr;
    QAction *m_removeAction = nullptr;
};

} // namespace queyu
