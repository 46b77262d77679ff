#include "Unit1.h"

#include "BlankWrappedText.h"
#include "BuildSettings.h"
#include "HistoryStore.h"
#include "InputMethodSwitcher.h"
#include "KeywordQuery.h"
#include "LookupHistory.h"
#include "MiningPage.h"
#include "ProgramIcon.h"
#include "QueryFailureReason.h"
#include "WindowHistory.h"
#include "WindowStatus.h"
#include "WorkbenchLauncher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <limits>
#include <utility>

QString ProductCode;
QString ProductTitle;
TForm1 *Form1 = nullptr;

namespace {

// Input method asked for on the edit boxes, kept on each box as its "imeName" property. On
// Windows the box switches to it while it has the focus (InputMethodSwitcher); elsewhere the
// desktop chooses input methods and the name stays a property.
QString imeName()
{
    return QStringLiteral("中文(简体) - 百度输入法");
}

// Shows the busy cursor for as long as it lives.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    // The program's icon. When the application already has it, the window shows that one, and
    // the icon's images are not read a second time.
    if (QApplication::windowIcon().isNull())
        setWindowIcon(queyu::programIcon());
    setFixedSize(525, 413);

    m_history = std::make_unique<queyu::WindowHistory>();
    createControls();
    if (std::unique_ptr<queyu::KeyboardLayouts> layouts = queyu::systemKeyboardLayouts()) {
        auto *inputMethods = new queyu::InputMethodSwitcher(std::move(layouts), this);
        for (QWidget *box : {static_cast<QWidget *>(Edit_SoftVer), static_cast<QWidget *>(Edit_Url),
                 static_cast<QWidget *>(Memo1)})
            inputMethods->watch(box);
    }

    // Every control gets the window's font as its own: under a style sheet Qt does not pass a
    // parent's font on to styled children. (The program makes it the application's font too, so
    // there the controls have it from the start and this changes nothing.)
    const QFont font = windowFont();
    setFont(font);
    for (QWidget *control : findChildren<QWidget *>())
        control->setFont(font);
    // The About text grows downwards to hold every wrapped line, as a label that sizes itself does,
    // when its page first shows: laying it out costs time the start need not spend. Its lines
    // break at blanks only, so the filter also paints it.
    Label1->installEventFilter(this);

    FormCreate();
}

TForm1::~TForm1() = default;

QFont TForm1::windowFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Microsoft YaHei"),
        QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::Show) {
        const int wrapped = queyu::BlankWrappedText::height(
            Label1->text(), Label1->font(), Label1->contentsRect().width());
        Label1->resize(
            Label1->width(), std::max({13, wrapped, Label1->heightForWidth(Label1->width())}));
    }
    if (watched == Label1 && event->type() == QEvent::Paint) {
        QPainter painter(Label1);
        painter.setPen(Label1->palette().color(Label1->foregroundRole()));
        queyu::BlankWrappedText::draw(
            painter, Label1->contentsRect(), Label1->text(), Label1->font());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred with its frame, as far as the frame is known before the window maps.
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    TabSheet3->stop();
    QWidget::closeEvent(event);
}

void TForm1::setQueryOptions(const queyu::QueryOptions &options)
{
    m_queryOptions = options;
    TabSheet3->setQueryOptions(options);
}

void TForm1::setLinkOpener(queyu::LinkOpener opener)
{
    m_openLink = std::move(opener);
    TabSheet3->setLinkOpener(m_openLink);
}

QLabel *TForm1::statusPanel(int index) const
{
    return m_statusPanels.at(static_cast<std::size_t>(index));
}

void TForm1::createControls()
{
    // The controls are made in their tab order, which Qt's focus chain follows: 退出, the hidden
    // version box, 软件更新, the page tabs, the first page's item name, 查询 and keyword list,
    // then 淘宝卖家QQ群.
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
    };

    StatusBar1 = new QStatusBar(this);
    named(StatusBar1, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 394, 525, 19);
    const std::array<int, 2> panelWidths{300, 50};
    for (std::size_t i = 0; i < m_statusPanels.size(); ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFixedWidth(panelWidths[i]);
        panel->setTextFormat(Qt::PlainText);
        StatusBar1->addWidget(panel);
        m_statusPanels[i] = panel;
    }
    m_status = new queyu::WindowStatus(m_statusPanels[0], m_statusPanels[1]);

    Button1 = new QPushButton(QStringLiteral("退出"), this);
    named(Button1, "Button1");
    Button1->setGeometry(442, 363, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    Edit_SoftVer = new QLineEdit(QString::fromLatin1(queyu::kProgramVersion), this);
    named(Edit_SoftVer, "Edit_SoftVer");
    Edit_SoftVer->setGeometry(27, 367, 121, 21);
    Edit_SoftVer->setProperty("imeName", imeName());
    Edit_SoftVer->hide();

    Button2 = new QPushButton(QStringLiteral("软件更新"), this);
    named(Button2, "Button2");
    Button2->setGeometry(352, 363, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    PageControl1 = new QTabWidget(this);
    named(PageControl1, "PageControl1");
    PageControl1->setGeometry(0, 0, 525, 357);

    TabSheet1 = new QWidget(PageControl1);
    named(TabSheet1, "TabSheet1");
    PageControl1->addTab(TabSheet1, QString());

    GroupBox1 = new QGroupBox(TabSheet1);
    named(GroupBox1, "GroupBox1");
    GroupBox1->setGeometry(0, 0, 517, 53);

    Label2 = new QLabel(QStringLiteral("宝贝名称"), GroupBox1);
    named(Label2, "Label2");
    Label2->setGeometry(32, 20, 48, 13);

    Edit_Url = new QLineEdit(QStringLiteral("枸杞子"), GroupBox1);
    named(Edit_Url, "Edit_Url");
    Edit_Url->setGeometry(96, 17, 273, 21);
    Edit_Url->setProperty("imeName", imeName());
    // Names of any length: Qt's line edit would stop at 32 767 characters.
    Edit_Url->setMaxLength(std::numeric_limits<int>::max());

    Button3 = new QPushButton(QStringLiteral("查询"), GroupBox1);
    named(Button3, "Button3");
    Button3->setGeometry(375, 15, 75, 25);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

    GroupBox2 = new QGroupBox(TabSheet1);
    named(GroupBox2, "GroupBox2");
    GroupBox2->setGeometry(0, 53, 517, 271);

    Memo1 = new QPlainTextEdit(GroupBox2);
    named(Memo1, "Memo1");
    Memo1->setGeometry(2, 15, 513, 254);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->setProperty("imeName", imeName());

    TabSheet3 = new queyu::MiningPage(PageControl1);
    TabSheet3->setHistory(m_history.get());
    // 工作台 on the page; the workbench itself is made when first opened.
    new queyu::WorkbenchLauncher(TabSheet3, m_history.get());
    named(TabSheet3, "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral("长尾挖掘"));
    connect(TabSheet3, &queyu::MiningPage::keywordChosen, this, &TForm1::queryKeyword);
    // With the status as context: the connections go with it, before the pages.
    connect(TabSheet3, &queyu::MiningPage::said, m_status,
        [this](const QString &text) { m_status->setState(TabSheet3, 0, text); });
    connect(
        TabSheet3, &queyu::MiningPage::runStarted, m_status, &queyu::WindowStatus::dismissNotice);

    TabSheet2 = new QWidget(PageControl1);
    named(TabSheet2, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("关于"));

    Label1 = new QLabel(TabSheet2);
    named(Label1, "Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("云杉晓筑 ") + QString::fromUtf8(queyu::kPublisherSite)
        + QStringLiteral("      我为人人 人人为我"));
    Label1->setGeometry(144, 96, 255, 13);

    PageControl1->setCurrentIndex(0);
    // The status bar shows the state of the page in front.
    m_status->showPage(TabSheet1);
    connect(PageControl1, &QTabWidget::currentChanged, m_status,
        [this](int index) { m_status->showPage(PageControl1->widget(index)); });

    Button4 = new QPushButton(QStringLiteral("淘宝卖家QQ群"), this);
    named(Button4, "Button4");
    Button4->setGeometry(224, 363, 115, 25);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::FormCreate()
{
    ProductCode = QStringLiteral("QUEYUXINGPANAPP");
    ProductTitle = QString::fromUtf8(queyu::kProgramTitle);
    setWindowTitle(ProductTitle + Edit_SoftVer->text());
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), ProductTitle);
}

void TForm1::Button1Click()
{
    close();
}

void TForm1::Button2Click()
{
    openLink(QString::fromUtf8(queyu::kPublisherSite) + QStringLiteral("?qq=") + ProductCode
        + Edit_SoftVer->text());
}

void TForm1::openLink(const QString &address)
{
    if (m_openLink(address))
        return;
    // Selectable and copyable (right-click: 复制, 全选), the whole address also when it does not
    // show whole.
    m_status->showNotice(QStringLiteral("无法打开浏览器，请复制地址：%1").arg(address), address,
        QStringLiteral("无法打开浏览器。请把这个地址复制到浏览器里打开：\n%1").arg(address));
}

void TForm1::Button3Click()
{
    // The query below lets paint events through but no input, so this only guards against a
    // click delivered some other way while one runs.
    if (m_querying)
        return;
    const QScopedValueRollback querying(m_querying, true);

    Memo1->clear();
    m_status->dismissNotice();
    m_status->setState(TabSheet1, 0, QString());
    m_status->setState(TabSheet1, 1, QString());

    queyu::QueryResult result;
    {
        const BusyCursor busy;
        result = queyu::runKeywordQuery(Edit_Url->text(), m_queryOptions);
    }

    for (qsizetype i = 0; i < result.suggestions.size(); ++i)
        appendKeyword(result.suggestions.at(i).keyword, i == 0);
    m_status->setState(TabSheet1, 0, queyu::queryFailureReason(result));
    showNewKeywords(Edit_Url->text(), result);
}

void TForm1::showNewKeywords(const QString &name, const queyu::QueryResult &result)
{
    const auto show = [this](const QString &text, const QString &toolTip) {
        m_status->setState(TabSheet1, 1, text, toolTip);
    };
    queyu::HistoryStore *store = m_history->store();
    if (!store) {
        if (!m_history->error().isEmpty())
            show(QStringLiteral("无历史"), m_history->error());
        return;
    }
    const queyu::RecordedLookup recorded = queyu::recordLookup(*store, name, result);
    if (!recorded.recorded) {
        show(QStringLiteral("无历史"), recorded.error);
    } else if (recorded.newKeywords) {
        show(QStringLiteral("新 %1").arg(*recorded.newKeywords),
            QStringLiteral("上次查询此名称时没有的关键词: %1 个").arg(*recorded.newKeywords));
    }
}

void TForm1::Button4Click()
{
    openLink(QString::fromUtf8(queyu::kCommunityPage));
}

void TForm1::queryKeyword(const QString &keyword)
{
    if (m_querying)
        return;
    PageControl1->setCurrentWidget(TabSheet1);
    Edit_Url->setText(keyword);
    Button3Click();
}

void TForm1::appendKeyword(const QString &keyword, bool firstLine)
{
    // appendPlainText would fold an empty first keyword into the next one; every keyword must
    // stay a line of its own.
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    if (!firstLine)
        cursor.insertBlock();
    cursor.insertText(keyword);
}
