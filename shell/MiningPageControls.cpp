/*
 * Builds the mining page's widgets at fixed pixel positions and returns plain pointers to them.
 * Each control is a child of the page, so Qt deletes it with the page and the struct owns nothing.
 * Tooltips come in one pass after the widgets, because some are copied from a label to the box
 * beside it. The keyword table's size follows the page's, so placeKeywordTable() has to run once
 * the controls exist and again after a resize.
 */
#include "MiningPageControls.h"

#include "EditableWordList.h"
#include "KeywordTable.h"
#include "MiningOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace queyu {

namespace {

void named(QWidget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
}

// Read as UTF-8 because the texts are Chinese in narrow literals. Qt does not wrap a plain-text
// tooltip, so long ones carry their own line breaks.
void tip(QWidget *widget, const char *text)
{
    widget->setToolTip(QString::fromUtf8(text));
}

// What each control is for, shown on hover.
void setToolTips(const MiningPageControls &c)
{
    tip(c.namesLabel, "要挖掘的宝贝名称，每行一个");
    tip(c.namesEdit, "要挖掘的宝贝名称，每行一个。按 Ctrl+Enter 开始挖掘");
    tip(c.importButton,
        "从文件添加名称：文本文件每行一个，CSV 或 Excel 工作簿（.xlsx）取第一列；\n"
        "已有的名称不会重复添加");
    tip(c.maxQueriesLabel,
        "一次挖掘最多发出多少次查询（同命令行的 --max-queries）：计划超出的查询不会发送。\n"
        "名称多、扩展多或深度大时调高它；开始前，页面会说计划多少次查询、是否超出上限");
    c.maxQueriesBox->setToolTip(c.maxQueriesLabel->toolTip());
    tip(c.expandLabel, "除了名称本身，再查询名称后面加上这些后缀的词");
    tip(c.lettersBox, "再查询“名称+a”到“名称+z”，共 26 次");
    tip(c.digitsBox, "再查询“名称+0”到“名称+9”，共 10 次");
    tip(c.suffixEdit, "自己填的后缀，用空格或逗号隔开：每个名称后面各加一个再查询");
    tip(c.suffixButton, "从文本文件、CSV 或 Excel 工作簿载入后缀，每行一个");
    // The text names 3 rounds outright while the box's range comes from maxDepth; the two have to
    // change together.
    tip(c.depthLabel,
        "把找到的关键词再拿去查询几轮：0 只查名称（和后缀），1 再查一轮找到的词，最多 3 轮；\n"
        "每多一轮，查询次数会多很多");
    c.depthBox->setToolTip(c.depthLabel->toolTip());
    tip(c.politenessLabel,
        "为了不被服务限制，同时最多发出这么多个查询，两次查询之间至少隔这么久，一次挖掘最多查询这么"
        "多次；\n"
        "服务拒绝查询时会自动放慢，之后再慢慢恢复");
    tip(c.startButton, "开始挖掘（Ctrl+Enter）");
    tip(c.stopButton, "停止挖掘，已找到的关键词保留在表中；以后可以继续");
    tip(c.progressBar, "已完成的查询 / 计划的查询");
    c.modifiersBox->setToolTip(QStringLiteral(
        "再查询名称后面加上买家常用的修饰词：推荐、哪个好、怎么样、新款、正品、包邮……\n"
        "词表：%1\n一行一个词，可用记事本增删")
                                   .arg(editableWordList(ShippedWordList::Modifiers,
                                       QStringLiteral("common-modifiers.txt"))
                                            .path));
}

} // namespace

// Qt's default Tab order is the order of creation, not of position, so moving a block changes
// where Tab goes. page must not be null: the controls would become separate windows with no owner.
MiningPageControls makeMiningPageControls(QWidget *page, int maxDepth)
{
    MiningPageControls c;
    c.namesLabel = new QLabel(QStringLiteral("宝贝名称（每行一个）"), page);
    named(c.namesLabel, "c.namesLabel");
    c.namesLabel->setGeometry(6, 4, 180, 14);

    c.namesEdit = new QPlainTextEdit(page);
    named(c.namesEdit, "c.namesEdit");
    c.namesEdit->setGeometry(6, 20, 180, 64);
    // Otherwise Tab would type a tab character into a name instead of moving on.
    c.namesEdit->setTabChangesFocus(true);
    c.namesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.namesEdit->setPlaceholderText(QStringLiteral("枸杞子\n红枣"));

    c.importButton = new QPushButton(QStringLiteral("从文件导入…"), page);
    named(c.importButton, "c.importButton");
    c.importButton->setGeometry(6, 88, 90, 23);

    c.maxQueriesLabel = new QLabel(QStringLiteral("上限"), page);
    named(c.maxQueriesLabel, "c.maxQueriesLabel");
    c.maxQueriesLabel->setGeometry(100, 92, 24, 14);

    c.maxQueriesBox = new QSpinBox(page);
    named(c.maxQueriesBox, "c.maxQueriesBox");
    c.maxQueriesBox->setGeometry(124, 89, 62, 21);
    // A new spin box takes 0 to 99 and setValue() clamps, so the range has to be set before the
    // value.
    c.maxQueriesBox->setRange(1, kMaxQueriesOnPage);
    c.maxQueriesBox->setValue(kDefaultMaxQueries);
    // A limit typed counts once typing stops, not at each digit.
    c.maxQueriesBox->setKeyboardTracking(false);

    c.expandLabel = new QLabel(QStringLiteral("扩展"), page);
    named(c.expandLabel, "c.expandLabel");
    c.expandLabel->setGeometry(196, 8, 30, 14);

    c.lettersBox = new QCheckBox(QStringLiteral("字母 a-z"), page);
    named(c.lettersBox, "c.lettersBox");
    c.lettersBox->setGeometry(230, 6, 75, 18);

    c.digitsBox = new QCheckBox(QStringLiteral("数字 0-9"), page);
    named(c.digitsBox, "c.digitsBox");
    c.digitsBox->setGeometry(310, 6, 75, 18);

    c.modifiersBox = new QCheckBox(QStringLiteral("常用修饰词"), page);
    named(c.modifiersBox, "c.modifiersBox");
    c.modifiersBox->setGeometry(230, 29, 84, 18);

    c.suffixBox = new QCheckBox(page);
    named(c.suffixBox, "c.suffixBox");
    c.suffixBox->setGeometry(318, 29, 114, 18);

    c.suffixEdit = new QLineEdit(page);
    named(c.suffixEdit, "c.suffixEdit");
    c.suffixEdit->setGeometry(230, 51, 122, 21);
    c.suffixEdit->setPlaceholderText(QStringLiteral("自填后缀"));
    c.suffixEdit->setClearButtonEnabled(true);

    c.suffixButton = new QPushButton(QStringLiteral("后缀文件…"), page);
    named(c.suffixButton, "c.suffixButton");
    c.suffixButton->setGeometry(356, 50, 76, 23);

    c.depthLabel = new QLabel(QStringLiteral("深度"), page);
    named(c.depthLabel, "c.depthLabel");
    c.depthLabel->setGeometry(196, 80, 30, 14);

    c.depthBox = new QSpinBox(page);
    named(c.depthBox, "c.depthBox");
    c.depthBox->setGeometry(230, 77, 44, 20);
    c.depthBox->setRange(0, maxDepth);

    c.politenessLabel = new QLabel(page);
    named(c.politenessLabel, "c.politenessLabel");
    c.politenessLabel->setGeometry(196, 98, 240, 14);

    c.startButton = new QPushButton(QStringLiteral("开始"), page);
    named(c.startButton, "c.startButton");
    c.startButton->setGeometry(436, 6, 75, 25);

    c.stopButton = new QPushButton(QStringLiteral("停止"), page);
    named(c.stopButton, "c.stopButton");
    c.stopButton->setGeometry(436, 36, 75, 25);

    c.resumeButton = new QPushButton(QStringLiteral("继续上次的挖掘"), page);
    named(c.resumeButton, "c.resumeButton");
    // The bottom edge, 75 + 23 = 98, is the top of politenessLabel: growing either towards the
    // other makes them overlap.
    c.resumeButton->setGeometry(300, 75, 132, 23);
    // Qt remembers an explicit hide(), so the button stays hidden when the page is shown with its
    // other children.
    c.resumeButton->hide();

    c.progressBar = new QProgressBar(page);
    named(c.progressBar, "c.progressBar");
    c.progressBar->setGeometry(6, 119, 180, 18);
    // A range of 0 to 0 would turn the bar into a busy indicator, so the idle bar takes 0 to 1.
    c.progressBar->setRange(0, 1);
    c.progressBar->setValue(0);
    // Nothing until a run starts; then queries done of planned.
    c.progressBar->setFormat(QString());
    c.progressBar->setAlignment(Qt::AlignCenter);

    c.statusLabel = new QLabel(page);
    named(c.statusLabel, "c.statusLabel");
    c.statusLabel->setGeometry(196, 112, 315, 32);
    // By default a label guesses whether its text is rich text; a message holding markup
    // characters has to show as it is.
    c.statusLabel->setTextFormat(Qt::PlainText);
    c.statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    c.keywordTable = new KeywordTable(page);
    named(c.keywordTable, "c.keywordTable");
    setToolTips(c);
    return c;
}

// The table starts at 146, just under the status line's end at 112 + 32 = 144, with margins of 6
// at the sides and 4 at the bottom: a page of 520 by 400 gives a table of 508 by 250. On a page
// lower than 210 the table keeps its 60 and runs past the bottom edge.
void placeKeywordTable(const MiningPageControls &c, QSize pageSize)
{
    // The rest of the page, below the status line.
    c.keywordTable->setGeometry(
        6, 146, pageSize.width() - 12, std::max(pageSize.height() - 150, 60));
}

} // namespace queyu
