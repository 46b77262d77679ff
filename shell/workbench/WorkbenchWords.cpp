/*
 * Keeps the keyword table's cuts and the new-words panel in step with the run shown, and takes
 * words chosen in either into the user's dictionary. Counting is posted to the tasks object and
 * its answer fills both views. The context menu and a chosen cut lead through mendCut() to a
 * dialog, whose words, like those accepted in the panel, end in addToDictionary(). Nothing is
 * counted again here after a word is added: dictionaryChanged() leaves that to its receiver.
 */
#include "WorkbenchWords.h"

#include "CutMendDialog.h"
#include "KeywordTable.h"
#include "KeywordTableExport.h"
#include "MinedKeywordModel.h"
#include "NewWordsPanel.h"
#include "RunWords.h"
#include "WordListAppend.h"
#include "WorkbenchTasks.h"

#include <QMenu>
#include <QTableView>

namespace queyu {

WorkbenchWords::WorkbenchWords(
    WorkbenchTasks *tasks, KeywordTable *keywords, NewWordsPanel *panel, QWidget *window)
    : QObject(window)
    , m_tasks(tasks)
    , m_keywords(keywords)
    , m_panel(panel)
    , m_window(window)
{
    connect(m_keywords, &KeywordTable::cutChosen, this, &WorkbenchWords::mendCut);
    connect(m_panel, &NewWordsPanel::accepted, this,
        [this](const QString &word) { addToDictionary({word}); });
    QTableView *table = m_keywords->table();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this table the point is in the viewport's coordinates, so it suits
    // indexAt() as it is and is mapped through the viewport for the popup.
    connect(table, &QWidget::customContextMenuRequested, this, [this, table](QPoint at) {
        const QModelIndex index = table->indexAt(at);
        if (!index.isValid())
            return;
        // Taken from the keyword column whichever cell was clicked, and as a copy, since popup()
        // returns at once and the index may be stale when the action fires.
        const QString keyword
            = index.siblingAtColumn(int(KeywordTableColumn::Keyword)).data().toString();
        auto *menu = new QMenu(m_window);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(
            QStringLiteral("加入我的词典…"), this, [this, keyword] { mendCut(keyword); });
        menu->popup(table->viewport()->mapToGlobal(at));
    });
}

void WorkbenchWords::count(const QList<KeywordHeat> &heat)
{
    const quint64 count = ++m_counts;
    // The captures copy the rows and read the word lists here, before posting, so the work never
    // touches the model.
    m_tasks->post(
        this,
        [heat, rows = m_keywords->model()->rows(), lists = readAnalysisWordLists()] {
            return analyseRunWords(heat, rows, lists);
        },
        [this, count](RunWords words) {
            // With two counts under way, the first holds 1 while m_counts is 2, so its cuts cannot
            // land on rows they were not made for.
            if (count != m_counts)
                return;
            m_keywords->model()->setCuts(words.cuts);
            m_panel->setWords(words.newWords);
            emit counted();
        });
}

void WorkbenchWords::clear()
{
    // Makes an answer still on its way stale, or it would fill the panel again.
    ++m_counts;
    m_panel->setWords({});
}

void WorkbenchWords::mendCut(const QString &keyword)
{
    const MinedKeywordModel *model = m_keywords->model();
    QStringList words;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rows().at(row).keyword == keyword) {
            words = model->cut(row);
            break;
        }
    }
    auto *dialog = new CutMendDialog(keyword, words, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CutMendDialog::wordChosen, this,
        [this](const QString &word) { addToDictionary({word}); });
    dialog->open();
}

bool WorkbenchWords::addToDictionary(const QStringList &words)
{
    const WordListAppending appending = appendToWordListFile(userDictionaryPath(), words);
    if (!appending.error.isEmpty()) {
        emit said(QStringLiteral("无法写入我的词典：%1").arg(appending.error));
        return false;
    }
    // Still a success, but without dictionaryChanged(), as there is nothing to recount.
    if (appending.added.isEmpty()) {
        emit said(QStringLiteral("我的词典里已经有“%1”").arg(words.join(QStringLiteral("、"))));
        return true;
    }
    emit dictionaryChanged(QStringLiteral("已把“%1”加入我的词典，分词、词根和标题已重新计算")
                               .arg(appending.added.join(QStringLiteral("、"))));
    return true;
}

} // namespace queyu
