/*
 * Lists new words in a table, one row each with its counts, two scores and a button to accept it.
 * setWords() rebuilds all rows and the sentence above them; a click on a button only emits
 * accepted() with the row's word. The table is not changed by that click, so the owner has to call
 * setWords() again for a new list.
 */
#include "NewWordsPanel.h"

#include "RowTableView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace queyu {

namespace {

// The order is that of the header labels and tips in the constructor; Columns comes last and so
// equals the number of columns.
enum Column { Word, Keywords, Queries, Cohesion, Freedom, Accept, Columns };

QTableWidgetItem *item(const QString &text, bool number)
{
    auto *made = new QTableWidgetItem(text);
    // Leaves out the editable flag, so cells can be selected but not typed into.
    made->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        made->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return made;
}

} // namespace

NewWordsPanel::NewWordsPanel(QWidget *parent)
    : QWidget(parent)
{
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("newWordCountLabel"));
    m_countLabel->setWordWrap(true);
    m_table = new QTableWidget(0, Columns, this);
    m_table->setObjectName(QStringLiteral("newWordTable"));
    setUpRowTable(m_table, QAbstractItemView::SingleSelection);
    m_table->setHorizontalHeaderLabels({QStringLiteral("新词"), QStringLiteral("关键词"),
        QStringLiteral("查询"), QStringLiteral("凝固度"), QStringLiteral("自由度"), QString()});
    // One tip per column, in the order of the enum: the loop below reads one for each.
    const QStringList tips{QStringLiteral("关键词里常连在一起、词典里还没有的字串"),
        QStringLiteral("含有它的关键词个数（不算查询词本身）"),
        QStringLiteral("列出这些关键词的查询个数"),
        QStringLiteral("它的各部分连在一起的次数比偶然多出多少（对数，越大越像一个词）"),
        QStringLiteral("它前后出现的字有多杂（熵，越大越像一个独立的词）"),
        QStringLiteral("接受：加入我的词典，分词和词根随之重新计算")};
    // The header items exist only once the labels are set, so this loop has to come after
    // setHorizontalHeaderLabels().
    for (int column = 0; column < Columns; ++column)
        m_table->horizontalHeaderItem(column)->setToolTip(tips.at(column));
    QHeaderView *header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Word, QHeaderView::Stretch);
    header->resizeSection(Accept, 60);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_countLabel);
    layout->addWidget(m_table, 1);
    // Gives the label its text for an empty list from the start.
    setWords({});
}

// Shows the first kShown words at most, in the order given; no sorting is done here.
void NewWordsPanel::setWords(const QList<NewWord> &words)
{
    m_words = words;
    // Removes the old rows together with their cells and buttons before the new ones are made.
    m_table->setRowCount(0);
    const int shown = int(std::min<qsizetype>(words.size(), kShown));
    m_table->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        const NewWord &word = words[row];
        m_table->setItem(row, Word, item(word.word, false));
        m_table->setItem(row, Keywords, item(QString::number(word.keywords), true));
        m_table->setItem(row, Queries, item(QString::number(word.queries), true));
        m_table->setItem(row, Cohesion, item(QString::number(word.cohesion, 'f', 2), true));
        m_table->setItem(row, Freedom, item(QString::number(word.freedom, 'f', 2), true));
        auto *accept = new QPushButton(QStringLiteral("接受"), m_table);
        accept->setToolTip(QStringLiteral("把“%1”加入我的词典").arg(word.word));
        // The word is copied into the lambda, because the reference into the list does not outlive
        // this call while the button does.
        connect(
            accept, &QPushButton::clicked, this, [this, text = word.word] { emit accepted(text); });
        m_table->setCellWidget(row, Accept, accept);
    }
    // The count is that of all words found; when the table holds fewer, a note adds how many of
    // the first are shown.
    m_countLabel->setText(words.isEmpty()
            ? QStringLiteral("没有发现新词：本次运行的关键词里没有常连在一起、词典又没有的字串")
            : QStringLiteral("从本次运行的关键词中发现 %1 个词典里没有的词%2。接受后加入我的词典，"
                             "分词、词根和标题随之重新计算；不接受则什么都不变。")
                  .arg(words.size())
                  .arg(words.size() > shown ? QStringLiteral("（显示前 %1 个）").arg(shown)
                                            : QString()));
}

// Null for a row that is not in the table.
QPushButton *NewWordsPanel::acceptButton(int row) const
{
    return qobject_cast<QPushButton *>(m_table->cellWidget(row, Accept));
}

} // namespace queyu
