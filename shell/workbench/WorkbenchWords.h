#pragma once

#include "KeywordHeat.h"

#include <QObject>
#include <QStringList>

class QWidget;

namespace queyu {

class KeywordTable;
class NewWordsPanel;
class WorkbenchTasks;

// The words of the run the workbench shows: each keyword's cut in the keyword table's 分词, the
// new words in their panel (发现的新词), and mending either into the user's dictionary: a double
// click on a 分词 or the keyword table's 加入我的词典… opens a CutMendDialog, 接受 takes a new
// word. Counting runs on the workbench's thread; the window counts the root words again when the
// dictionary changed (dictionaryChanged()).
class WorkbenchWords : public QObject
{
    Q_OBJECT
public:
    // Works with keywords and panel, counting on tasks; dialogs open over window. All must
    // outlive it.
    WorkbenchWords(
        WorkbenchTasks *tasks, KeywordTable *keywords, NewWordsPanel *panel, QWidget *window);

    // Counts the cuts and the new words of the keywords the table shows (heat, one a row),
    // off the window's thread; counted() follows. A later count drops an earlier one's result.
    void count(const QList<KeywordHeat> &heat);
    // Forgets the new words shown (the table's cuts go with its rows).
    void clear();
    // Opens a small window to mend keyword's cut: the characters selected there go into the
    // user's dictionary (addToDictionary()).
    void mendCut(const QString &keyword);
    // Adds words to the user's dictionary, those it has not yet; dictionaryChanged() when some
    // were added. False with the reason said when the file cannot be written.
    bool addToDictionary(const QStringList &words);

signals:
    void counted();
    // Words were added to the user's dictionary; said says which, for the status line.
    void dictionaryChanged(const QString &said);
    void said(const QString &text);

private:
    WorkbenchTasks *m_tasks;
    KeywordTable *m_keywords;
    NewWordsPanel *m_panel;
    QWidget *m_window;
    quint64 m_counts = 0; // counts asked for; an answer to an older one is dropped
};

} // namespace queyu
