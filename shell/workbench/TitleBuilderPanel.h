#pragma once

#include "RootWords.h"
#include "RunContents.h"
#include "TitleBox.h"
#include "TitleBuilder.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QHash>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace queyu {

// The title a seller builds from a run's root words: the title as it stands, in a box the seller
// edits in place (a root word put in goes in at the caret), its length in the marketplace's
// units against the budget ("已用 52 / 60", red and left whole when over) and the share of the
// keywords' heat it covers, both as the seller types; the seller's brand (品牌, first in the
// title) and whether the item is an accessory for a device (适用); 自动组合's candidates to pick
// from; 检查标题, which reads the title in the box (one pasted from a listing) against the run;
// and the words the title is made of (as the cutter cuts the box's text), each marked:
//  - 必含: picked by the seller (a clicked root word, or one marked so): kept by 自动组合;
//  - 自动: added by 自动组合, which chooses these anew each time;
//  - 排除: left out, and kept out by 自动组合 (with every root word it occurs in).
// 自动组合 gives the title the analysis library's title builder gives for the same root words and
// options, as the command line's "title" does.
class TitleBuilderPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Mark { Must, Auto, Avoid };

    explicit TitleBuilderPanel(QWidget *parent = nullptr);

    // The word lists the box's title is cut and checked with, as the root words are counted
    // (until set: the shipped ones, without a user dictionary).
    void setWordLists(const AnalysisWordLists &lists);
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

    // The title, wrapped onto as many lines as it takes at the panel's width.
    TitleBox *titleEdit() const { return m_titleEdit; }
    QLineEdit *brandEdit() const { return m_brandEdit; }
    QCheckBox *forDeviceBox() const { return m_forDeviceBox; }
    // 自动组合's titles, the best first; choosing one makes it the title.
    QComboBox *candidateBox() const { return m_candidateBox; }
    QPushButton *checkButton() const { return m_checkButton; }
    // What 检查标题 found.
    QLabel *checkLabel() const { return m_checkLabel; }
    // The options 自动组合 builds with: the budget, the marks, the brand and 适用.
    TitleOptions options() const;
    QLabel *usedLabel() const { return m_usedLabel; }
    QLabel *coverageLabel() const { return m_coverageLabel; }
    QSpinBox *budgetBox() const { return m_budgetBox; }
    QPushButton *autoButton() const { return m_autoButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    QListWidget *wordList() const { return m_wordList; }
    // A word typed here is added as 必含 when Enter is pressed.
    QLineEdit *wordEdit() const { return m_wordEdit; }

public slots:
    // Puts root in the title at the caret as a 必含 word, or takes it out when the title holds
    // it.
    void toggleRoot(const QString &root);
    // Puts word in the title as a 必含 word, at the caret (one 自动 becomes 必含).
    void addWord(const QString &word);
    // Takes word out of the title and the list; nothing when it is not there.
    void removeWord(const QString &word);
    // 自动组合: the builder's titles for options(), the best one made the title, the others
    // offered in candidateBox().
    void autoCompose();
    // Makes candidate index (of candidateBox()) the title.
    void chooseCandidate(int index);
    // 检查标题: reads the title in the box against the run's keywords into checkLabel().
    void checkTitle();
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
    // The title as the seller typed it: its words cut, measured, kept as they are.
    void readText(const QString &text);
    void showTitle();
    void showWords();
    QString refusal() const;

    struct Kept
    {
        QList<Entry> entries;
        QString text; // as the seller left it
    };

    RootWordTable m_table;
    WordCutter m_cutter;
    WordList m_stopWords;
    WordList m_banned;
    qint64 m_runId = 0;
    QList<Entry> m_entries;
    QHash<qint64, Kept> m_kept; // of the other runs shown
    Title m_title;
    QList<Title> m_candidates;
    TitleBox *m_titleEdit = nullptr;
    QLineEdit *m_brandEdit = nullptr;
    QCheckBox *m_forDeviceBox = nullptr;
    QComboBox *m_candidateBox = nullptr;
    QPushButton *m_checkButton = nullptr;
    QLabel *m_checkLabel = nullptr;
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
