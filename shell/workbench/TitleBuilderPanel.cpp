/*
 * Builds a listing title from marked words or from free text and measures it against a run's
 * keywords. The state is the ordered list m_entries, each a word with its mark, and m_title, the
 * title made from it. Control takes one of two ways: compose() goes from the entries to the text
 * in the box, readText() from the text in the box to the entries; both then refresh the labels and
 * the word list and emit titleChanged() if the text differs. compose() writes through
 * TitleBox::setText(), which is silent, so one way does not set off the other. setRun() puts aside
 * the entries and text of one run and brings back those of the next.
 */
#include "TitleBuilderPanel.h"

#include "Lexicon.h"
#include "NormalForm.h"
#include "TitleCheck.h"
#include "TitleCheckText.h"
#include "WordDictionary.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace queyu {

namespace {

// The most units the budget box offers: twice a listing title's.
constexpr int kMostBudget = 2 * kDefaultTitleBudget;
// The titles 自动组合 offers.
constexpr int kTitleCandidates = 3;

QString markText(TitleBuilderPanel::Mark mark)
{
    switch (mark) {
    case TitleBuilderPanel::Mark::Must:
        return QStringLiteral("必含");
    case TitleBuilderPanel::Mark::Auto:
        return QStringLiteral("自动");
    case TitleBuilderPanel::Mark::Avoid:
        return QStringLiteral("排除");
    }
    // Reached just by a value that is none of the marks; the switch has no default, so a compiler
    // can warn when a new mark lacks a text.
    return QString();
}

} // namespace

// The shipped lexicon and word lists serve until setWordLists() brings the user's.
TitleBuilderPanel::TitleBuilderPanel(QWidget *parent)
    : QWidget(parent)
    , m_cutter(WordDictionary::builtIn(), shippedLexicon())
    , m_stopWords(shippedWordList(ShippedWordList::StopWords))
    , m_banned(shippedWordList(ShippedWordList::Banned))
{
    createControls();
    // After createControls(), as it writes to the controls; with no entries yet it puts the labels
    // and buttons in their state for an empty title.
    compose();
}

void TitleBuilderPanel::createControls()
{
    m_titleEdit = new TitleBox(this);
    m_titleEdit->setPlaceholderText(
        QStringLiteral("双击词根加入标题，按“自动组合”，或直接输入、粘贴商品的标题"));
    m_usedLabel = new QLabel(this);
    m_usedLabel->setToolTip(
        QStringLiteral("标题长度按淘宝的算法：汉字和全角字符算 2，字母、数字和半角符号算 1"));
    auto *budgetLabel = new QLabel(QStringLiteral("上限"), this);
    m_budgetBox = new QSpinBox(this);
    m_budgetBox->setRange(1, kMostBudget);
    m_budgetBox->setValue(kDefaultTitleBudget);
    m_budgetBox->setToolTip(QStringLiteral("标题最多可用的长度，淘宝为 60"));
    budgetLabel->setBuddy(m_budgetBox);
    m_coverageLabel = new QLabel(this);
    m_coverageLabel->setToolTip(
        QStringLiteral("所有词都在标题中的关键词，其热度占本次全部关键词热度的比例"));
    m_autoButton = new QPushButton(QStringLiteral("自动组合"), this);
    m_autoButton->setToolTip(
        QStringLiteral("保留“必含”的词和品牌，再一个关键词一个关键词地补入买家常搜的说法，"
                       "只用和核心词一起出现过的词；不用“排除”的词、违禁词、别家品牌和店铺词，"
                       "互相矛盾的词（男和女等）只留一方；给出几个候选"));
    m_copyButton = new QPushButton(QStringLiteral("复制标题"), this);
    m_checkButton = new QPushButton(QStringLiteral("检查标题"), this);
    m_checkButton->setToolTip(
        QStringLiteral("按本次的关键词检查框中的标题（可粘贴已上架商品的标题）："
                       "违禁词、重复、碎片、别家品牌、店铺词、覆盖和最好的替换"));
    m_brandEdit = new QLineEdit(this);
    m_brandEdit->setPlaceholderText(QStringLiteral("自己的品牌"));
    m_brandEdit->setToolTip(QStringLiteral("放在标题最前面；别家的品牌不会自动加入"));
    m_brandEdit->setClearButtonEnabled(true);
    auto *brandLabel = new QLabel(QStringLiteral("品牌"), this);
    brandLabel->setBuddy(m_brandEdit);
    m_forDeviceBox = new QCheckBox(QStringLiteral("适用"), this);
    m_forDeviceBox->setToolTip(
        QStringLiteral("手机壳、贴膜、充电器、表带等配件：在设备品牌前加“适用”"));
    m_candidateBox = new QComboBox(this);
    m_candidateBox->setToolTip(QStringLiteral("自动组合给出的几个标题，选一个用"));
    // The box is sized by a fixed number of characters and not by its items, as whole titles in it
    // would force the panel wide.
    m_candidateBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_candidateBox->setMinimumContentsLength(8);
    m_candidateBox->setEnabled(false);
    m_checkLabel = new QLabel(this);
    m_checkLabel->setWordWrap(true);
    m_checkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden, so it takes no room until checkTitle() has a result to show.
    m_checkLabel->hide();

    m_wordList = new QListWidget(this);
    m_wordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_wordList->setFlow(QListView::LeftToRight);
    m_wordList->setWrapping(true);
    m_wordList->setResizeMode(QListView::Adjust);
    m_wordList->setSpacing(2);
    // The right-click menu is made of the actions added to the list below. Each button takes the
    // same action as its default, so menu and button share text, tooltip and effect.
    m_wordList->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_mustAction = new QAction(QStringLiteral("必含"), this);
    m_mustAction->setToolTip(QStringLiteral("选中的词必须在标题中，自动组合时保留"));
    m_avoidAction = new QAction(QStringLiteral("排除"), this);
    m_avoidAction->setToolTip(QStringLiteral("选中的词不用在标题中，含有它的词根也不用"));
    m_removeAction = new QAction(QStringLiteral("移除"), this);
    m_removeAction->setToolTip(QStringLiteral("从标题和列表中去掉选中的词"));
    auto *markButtons = new QVBoxLayout;
    for (QAction *action : {m_mustAction, m_avoidAction, m_removeAction}) {
        m_wordList->addAction(action);
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        markButtons->addWidget(button);
    }
    // 清空 with the list's buttons: the row of buttons above stays narrow.
    m_clearButton = new QToolButton(this);
    m_clearButton->setText(QStringLiteral("清空"));
    m_clearButton->setToolTip(QStringLiteral("去掉标题和列表中的全部词"));
    m_clearButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    markButtons->addWidget(m_clearButton);
    markButtons->addStretch();

    // The length on a line of its own (it grows by （超出 N）), the budget and the share beside
    // each other below: whole in a panel as narrow as the workbench's on a small screen.
    auto *measures = new QVBoxLayout;
    measures->addWidget(m_usedLabel);
    auto *limits = new QHBoxLayout;
    limits->addWidget(budgetLabel);
    limits->addWidget(m_budgetBox);
    limits->addSpacing(fontMetrics().height());
    limits->addWidget(m_coverageLabel);
    limits->addStretch();
    measures->addLayout(limits);
    // The buttons have a row of their own, so that the measures are never squeezed out of sight.
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_autoButton);
    actions->addWidget(m_candidateBox, 1);
    actions->addWidget(m_copyButton);
    actions->addWidget(m_checkButton);
    auto *seller = new QHBoxLayout;
    seller->addWidget(brandLabel);
    seller->addWidget(m_brandEdit, 1);
    seller->addWidget(m_forDeviceBox);
    m_wordEdit = new QLineEdit(this);
    m_wordEdit->setPlaceholderText(QStringLiteral("输入词（如品牌、包邮），回车加入为必含"));
    m_wordEdit->setClearButtonEnabled(true);
    auto *listed = new QVBoxLayout;
    listed->addWidget(m_wordList, 1);
    listed->addWidget(m_wordEdit);
    auto *words = new QHBoxLayout;
    words->addLayout(listed, 1);
    words->addLayout(markButtons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleEdit);
    layout->addLayout(measures);
    layout->addLayout(seller);
    layout->addLayout(actions);
    layout->addWidget(m_checkLabel);
    // The spare height goes to the words, since the title box fixes its own height.
    layout->addLayout(words, 1);

    // The connections come after all controls are made and filled: setValue() above would
    // otherwise have called showTitle() while labels and buttons it writes to did not exist.
    connect(m_budgetBox, &QSpinBox::valueChanged, this, &TitleBuilderPanel::showTitle);
    connect(m_autoButton, &QPushButton::clicked, this, &TitleBuilderPanel::autoCompose);
    connect(m_copyButton, &QPushButton::clicked, this, &TitleBuilderPanel::copyTitle);
    connect(m_checkButton, &QPushButton::clicked, this, &TitleBuilderPanel::checkTitle);
    // activated() comes from the user's choice and not from setCurrentIndex() or clear(), so
    // filling the box or choosing in code does not call chooseCandidate() again.
    connect(m_candidateBox, &QComboBox::activated, this, &TitleBuilderPanel::chooseCandidate);
    connect(m_titleEdit, &TitleBox::edited, this, &TitleBuilderPanel::readText);
    connect(m_clearButton, &QToolButton::clicked, this, &TitleBuilderPanel::clearTitle);
    // An empty line adds nothing, as setMark() drops a word whose normal form is empty.
    connect(m_wordEdit, &QLineEdit::returnPressed, this, [this] {
        setMark(m_wordEdit->text(), Mark::Must);
        m_wordEdit->clear();
    });
    connect(m_mustAction, &QAction::triggered, this, [this] { markSelected(Mark::Must); });
    connect(m_avoidAction, &QAction::triggered, this, [this] { markSelected(Mark::Avoid); });
    // No mark means that the entries are taken out.
    connect(m_removeAction, &QAction::triggered, this, [this] { markSelected(std::nullopt); });
}

// Changes how later text is cut and checked. The title shown keeps its present words until
// readText() next runs, on an edit or through setRootWords().
void TitleBuilderPanel::setWordLists(const AnalysisWordLists &lists)
{
    m_cutter = WordCutter(WordDictionary::builtIn(), shippedLexicon().united(lists.userWords));
    m_stopWords = lists.stopWords;
    m_banned = lists.banned;
}

void TitleBuilderPanel::setRootWords(RootWordTable table)
{
    m_table = std::move(table);
    // The title as it stands in the box, measured against the new keywords.
    readText(m_titleEdit->text());
}

// For the run already shown this is a new table under the same title, as when the run has grown.
// For another run the title and its marks are swapped first, and the table comes last.
void TitleBuilderPanel::setRun(qint64 runId, RootWordTable table)
{
    if (runId != m_runId) {
        // Run 0 stands for none shown yet, so nothing is put aside for it.
        if (m_runId != 0)
            m_kept.insert(m_runId, {m_entries, m_titleEdit->text()});
        // take() removes what it returns, so the shown run's state lives in the members alone. A
        // run seen for the first time gives an empty title and no entries.
        const Kept kept = m_kept.take(runId);
        m_entries = kept.entries;
        m_runId = runId;
        // The candidates and the check were worked out from the former run's keywords.
        m_candidates.clear();
        m_candidateBox->clear();
        m_candidateBox->setEnabled(false);
        m_checkLabel->hide();
        // Silent, so the text is not read against the old table; setRootWords() below reads it
        // once with the new one. The entries are already in place by then, which is how the words
        // get their marks back.
        m_titleEdit->setText(kept.text);
    }
    setRootWords(std::move(table));
}

void TitleBuilderPanel::forgetRun(qint64 runId)
{
    m_kept.remove(runId);
    // The run shown has its state in the members and not in m_kept, so it is cleared separately.
    if (runId == m_runId)
        clearTitle();
}

int TitleBuilderPanel::budget() const
{
    return m_budgetBox->value();
}

void TitleBuilderPanel::setBudget(int budget)
{
    // The box holds the value within its range, from 1 to kMostBudget, and a changed value
    // refreshes the length shown.
    m_budgetBox->setValue(budget);
}

QStringList TitleBuilderPanel::words(Mark mark) const
{
    QStringList words;
    for (const Entry &entry : m_entries) {
        if (entry.mark == mark)
            words.append(entry.word);
    }
    return words;
}

// Three cases: a word in the title, or one to be avoided, changes its mark in place; a new word to
// avoid is listed without touching the text; a word not in the title goes in at the caret. Entries
// are compared by normal form, so another spelling with the same form finds the same entry.
void TitleBuilderPanel::setMark(const QString &word, Mark mark)
{
    const QString normal = normalForm(word);
    if (normal.isEmpty())
        return;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry &entry) { return entry.word == normal; });
    // An avoided word asked for as 必含 or 自动 is not handled here: it has no place in the title yet,
    // so it must go in at the caret like a new one.
    if (found != m_entries.end() && (found->mark != Mark::Avoid || mark == Mark::Avoid)) {
        found->mark = mark;
        compose();
        return;
    }
    // The old entry goes first, or the word would be listed twice, once avoided and once used.
    if (found != m_entries.end())
        m_entries.erase(found);
    if (mark == Mark::Avoid) {
        m_entries.append({normal, mark});
        compose();
        return;
    }
    // A word new to the title goes in at the caret, as if typed there.
    m_entries.append({normal, mark});
    // The insertion emits edited(), and so readText() rebuilds the entries in the order of the
    // text. The entry was appended before this because readText() looks its mark up there; a word
    // it does not find becomes 必含.
    m_titleEdit->insertAtCaret(normal);
}

// A second toggle takes the root out again. An avoided root counts as not in the title, so
// toggling it overrides the exclusion and adds it as 必含.
void TitleBuilderPanel::toggleRoot(const QString &root)
{
    const QString normal = normalForm(root);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry &entry) { return entry.word == normal; });
    if (found != m_entries.end() && found->mark != Mark::Avoid) {
        m_entries.erase(found);
        compose();
    } else {
        setMark(normal, Mark::Must);
    }
}

void TitleBuilderPanel::addWord(const QString &word)
{
    setMark(word, Mark::Must);
}

// Takes out the entry whatever its mark, so removing an avoided word allows it again.
void TitleBuilderPanel::removeWord(const QString &word)
{
    const QString normal = normalForm(word);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry &entry) { return entry.word == normal; });
    // Returns before compose(), so a title typed by hand is not rewritten for a word it does not
    // have.
    if (found == m_entries.end())
        return;
    m_entries.erase(found);
    compose();
}

bool TitleBuilderPanel::holds(const QString &word) const
{
    const QString normal = normalForm(word);
    // An avoided word is listed but not held.
    return !normal.isEmpty()
        && std::any_of(m_entries.cbegin(), m_entries.cend(),
            [&](const Entry &entry) { return entry.word == normal && entry.mark != Mark::Avoid; });
}

TitleOptions TitleBuilderPanel::options() const
{
    TitleOptions options;
    options.budget = budget();
    options.must = words(Mark::Must);
    options.avoid = words(Mark::Avoid);
    options.brand = m_brandEdit->text().trimmed();
    options.forDevice = m_forDeviceBox->isChecked();
    return options;
}

// Asks the builder for titles under the present marks, budget and brand, and takes the first. When
// there are none, the title, the entries and the former candidates stay as they were and just the
// reason is given.
void TitleBuilderPanel::autoCompose()
{
    const TitleCandidates candidates = buildTitles(m_table, options(), kTitleCandidates);
    if (candidates.titles.isEmpty()) {
        emit said(refusal());
        return;
    }
    m_candidates = candidates.titles;
    m_candidateBox->clear();
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        const Title &title = m_candidates[i];
        // A coverage of 0.4237 is shown as 42.4%. The share and the title are filled in by one
        // arg() call, so a percent sign with a digit in the title is not taken for a placeholder.
        m_candidateBox->addItem(
            QStringLiteral("%1. 覆盖 %2%  %3")
                .arg(i + 1)
                .arg(QLocale().toString(title.coverage * 100, 'f', 1), title.text));
        m_candidateBox->setItemData(int(i), title.text, Qt::ToolTipRole);
    }
    // A single candidate leaves nothing to choose.
    m_candidateBox->setEnabled(m_candidates.size() > 1);
    // Runs before the message, which counts the words of the m_title it sets.
    chooseCandidate(0);
    emit said(QStringLiteral("已自动组合标题，用了 %1 个词；共 %2 个候选，可在旁边选择")
                  .arg(m_title.words.size())
                  .arg(m_candidates.size()));
}

void TitleBuilderPanel::chooseCandidate(int index)
{
    // Guards against an index with no candidate, such as -1 from an empty box.
    if (index < 0 || index >= m_candidates.size())
        return;
    m_candidateBox->setCurrentIndex(index);
    // Collected before the entries are replaced: a candidate lists just the words it uses, and
    // without this the exclusions would be lost at the first automatic title.
    const QStringList avoided = words(Mark::Avoid);
    QList<Entry> entries;
    // Words the builder added itself become 自动, so a later run of it is free to drop them, while
    // the 必含 ones must stay.
    for (const TitleWord &word : std::as_const(m_candidates[index].words))
        entries.append({word.word, word.must ? Mark::Must : Mark::Auto});
    for (const QString &word : avoided)
        entries.append({word, Mark::Avoid});
    m_entries = entries;
    compose();
}

// Checks the text in the box against the run's keywords and shows the findings below the buttons.
// It changes neither the title nor the entries.
void TitleBuilderPanel::checkTitle()
{
    const QString text = m_titleEdit->text();
    if (normalForm(text).isEmpty()) {
        emit said(QStringLiteral("标题是空的：先输入或粘贴一个标题"));
        return;
    }
    // Every word of a title typed or pasted is 必含: only the brand field names a brand.
    TitleOptions named = options();
    named.must.clear();
    // The namespace is needed: the bare name would find this member function and not the free one.
    const TitleCheck check
        = queyu::checkTitle(m_table, m_cutter, m_stopWords, m_banned, text, named);
    m_checkLabel->setText(titleCheckText(check, m_table, budget()));
    m_checkLabel->show();
    emit said(QStringLiteral("已检查标题"));
}

// Why the builder refused: the budget box allows no budget below 1, so the 必含 words are too
// long together, or one of them holds a word to avoid.
QString TitleBuilderPanel::refusal() const
{
    // The 必含 words are measured as a title of their own. If they take 68 of a budget of 60, the
    // length is the reason given; if they fit, the conflict with an avoided word is.
    QList<TitleWord> must;
    for (const QString &word : words(Mark::Must))
        must.append({word, 0, true});
    const int units = composeTitle(m_table, must).units;
    if (units > budget()) {
        return QStringLiteral(
            "无法自动组合：必含的词已用 %1，超过上限 %2，请去掉一些必含的词或调高上限")
            .arg(units)
            .arg(budget());
    }
    return QStringLiteral("无法自动组合：有必含的词含有排除的词，请去掉其中一个标记");
}

void TitleBuilderPanel::copyTitle()
{
    // compose() and readText() both leave in m_title.text what the box shows, so the copy has the
    // seller's own spacing.
    if (m_title.text.isEmpty()) {
        emit said(QStringLiteral("标题是空的，没有可复制的内容"));
        return;
    }
    QGuiApplication::clipboard()->setText(m_title.text);
    emit said(QStringLiteral("已复制标题（%1 / %2）").arg(m_title.units).arg(budget()));
}

// Avoided words go too, while the budget, the brand and the 适用 box keep their values. compose()
// then empties the box and the word list.
void TitleBuilderPanel::clearTitle()
{
    m_entries.clear();
    m_candidates.clear();
    m_candidateBox->clear();
    m_candidateBox->setEnabled(false);
    m_checkLabel->hide();
    compose();
}

void TitleBuilderPanel::markSelected(std::optional<Mark> mark)
{
    // The words are copied out first, because compose() ends in showWords(), which deletes the
    // list's items. They come from the item's data, as its visible text also holds the mark.
    QStringList selected;
    for (const QListWidgetItem *item : m_wordList->selectedItems())
        selected.append(item->data(Qt::UserRole).toString());
    // From the end, so that removing an entry does not shift those still to be visited.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (!selected.contains(m_entries[i].word))
            continue;
        if (mark)
            m_entries[i].mark = *mark;
        else
            m_entries.removeAt(i);
    }
    // Once for the whole selection. Entries keep their order, so an avoided word marked 必含 enters
    // the title at the place it has in the list.
    compose();
}

// Makes the title from the entries and writes it to the box, replacing text typed there. Avoided
// words stay in the list but are left out of the title.
void TitleBuilderPanel::compose()
{
    QList<TitleWord> used;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.mark != Mark::Avoid)
            used.append({entry.word, 0, entry.mark == Mark::Must});
    }
    // Taken before m_title is replaced, so that titleChanged() is emitted for a new text and not
    // for a mere change of mark.
    const QString before = m_title.text;
    // In the order the entries stand: the title's, as built, typed or put in at the caret.
    m_title = titleInOrder(m_table, used);
    m_titleEdit->setText(m_title.text);
    showTitle();
    showWords();
    if (m_title.text != before)
        emit titleChanged(m_title.text);
}

// Makes the entries from the text and leaves the box alone, so the caret stays put while the
// seller types. Say the entries are 红枣 as 自动, 枸杞 as 必含 and 散装 as 排除, and the text is cut into 枸杞,
// 红枣, 新疆: the entries become 枸杞 必含, 红枣 自动, 新疆 必含 and, last, 散装 排除.
void TitleBuilderPanel::readText(const QString &text)
{
    const QString normal = normalForm(text);
    QStringList cut;
    for (const QString &word : m_cutter.cut(normal)) {
        // A word repeated in the text is one entry, at its first place; the text itself keeps the
        // repeat.
        if (!cut.contains(word))
            cut.append(word);
    }
    QList<Entry> entries;
    QList<TitleWord> used;
    for (const QString &word : std::as_const(cut)) {
        // Avoided entries are passed over, so typing an avoided word makes it 必含: what stands in
        // the text wins over the exclusion.
        const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
            [&](const Entry &entry) { return entry.word == word && entry.mark != Mark::Avoid; });
        const Mark mark = found != m_entries.cend() ? found->mark : Mark::Must;
        entries.append({word, mark});
        used.append({word, 0, mark == Mark::Must});
    }
    for (const Entry &entry : std::as_const(m_entries)) {
        // Exclusions outlive an edit. One whose word was typed is already listed as used, and
        // adding it here would give the word two entries.
        if (entry.mark == Mark::Avoid && !cut.contains(entry.word))
            entries.append(entry);
    }
    // Replaced after both loops, which still read the old marks.
    m_entries = entries;
    const QString before = m_title.text;
    m_title = titleInOrder(m_table, used);
    // The text as typed: its own spaces and signs kept, measured and covered as it stands.
    m_title.text = text;
    m_title.units = titleUnits(text);
    m_title.coverage = titleCoverage(m_table, normal);
    showTitle();
    showWords();
    // Compares texts alone: when new keywords change just the coverage of the same title, the
    // label is updated but titleChanged() is not emitted.
    if (m_title.text != before)
        emit titleChanged(m_title.text);
}

// Shows the length, the coverage and what the buttons allow, all from m_title and the budget, so a
// new budget needs this step and no new title. With 64 units and a budget of 60 the label reads 已用
// 64 / 60（超出 4）.
void TitleBuilderPanel::showTitle()
{
    const int over = m_title.units - budget();
    QString used = QStringLiteral("已用 %1 / %2").arg(m_title.units).arg(budget());
    if (over > 0)
        used += QStringLiteral("（超出 %1）").arg(over);
    m_usedLabel->setText(used);
    // Over the budget: the title and its length in red, the title whole. A style sheet of the
    // widgets' own, as the program's window style sets their colours in the application's.
    const QString red = over > 0 ? QStringLiteral("color: #dc2626;") : QString();
    // An empty style sheet takes the red away again once the title fits.
    m_titleEdit->setStyleSheet(red);
    m_usedLabel->setStyleSheet(red);
    m_titleEdit->setToolTip(
        over > 0 ? QStringLiteral("标题超出上限 %1，发布前请去掉一些词").arg(over) : QString());
    m_coverageLabel->setText(
        QStringLiteral("覆盖 %1%").arg(QLocale().toString(m_title.coverage * 100, 'f', 1)));
    m_copyButton->setEnabled(!m_title.text.isEmpty());
    // Asks the entries and not the text, as a list of avoided words alone can be cleared too.
    m_clearButton->setEnabled(!m_entries.isEmpty());
}

// Rebuilds the list in the order of the entries; the former items and their selection are gone
// afterwards.
void TitleBuilderPanel::showWords()
{
    m_wordList->clear();
    for (const Entry &entry : std::as_const(m_entries)) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1（%2）").arg(entry.word, markText(entry.mark)), m_wordList);
        // The bare word for markSelected(), which could not match the visible text with its mark
        // to an entry.
        item->setData(Qt::UserRole, entry.word);
        if (entry.mark == Mark::Avoid) {
            // Avoided words are struck through and greyed, which sets them apart from the words
            // the title uses.
            QFont font = item->font();
            font.setStrikeOut(true);
            item->setFont(font);
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
}

} // namespace queyu
