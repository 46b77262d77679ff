#pragma once

#include "LinkOpener.h"
#include "QueryOptions.h"
#include "QueryResult.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace queyu {
class MiningPage;
class WindowHistory;
class WindowStatus;
} // namespace queyu

// Program identity, set by the main window's creation and cleared at shut-down.
extern QString ProductCode;  // "QUEYUXINGPANAPP", sent to the update page
extern QString ProductTitle; // "雀羽星盘", the program title

// The program's main window: the item-name box, the Query button and the keyword list on the
// first page, the long-tail mining page, the About page, the command buttons and the status bar.
// Fixed size, 525 × 413.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // Builds the window and its controls, then runs FormCreate; the window is not shown yet.
    // When it first shows, it is placed at the centre of its screen.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's font, which every control has: Tahoma 8 points; where Tahoma is missing, or for
    // the Chinese glyphs it lacks, a sans font that has them.
    static QFont windowFont();

    // Where queries go, those of the first page and of mining; by default the built-in
    // suggestion service.
    void setQueryOptions(const queyu::QueryOptions &options);
    // What opens the update and community pages, and the mining page's export folders; by
    // default the desktop's browser and file manager.
    void setLinkOpener(queyu::LinkOpener opener);

    // The status bar's panels, 0 (300 pixels wide) and 1 (50 pixels wide).
    QLabel *statusPanel(int index) const;

    // The controls, named as on the window (the object names match).
    QStatusBar *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *Edit_SoftVer = nullptr;
    QPushButton *Button2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit_Url = nullptr;
    QPushButton *Button3 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    queyu::MiningPage *TabSheet3 = nullptr; // 长尾挖掘, between the first page and 关于
    QWidget *TabSheet2 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button4 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Closing the window ends a mining run first.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void FormCreate();
    // 退出: closes the window, as the title bar's close button does.
    void Button1Click();
    // 软件更新: opens the publisher's update page with the product code and version. When no
    // browser can be started, the status bar says so with the address to copy.
    void Button2Click();
    // 查询: lists the suggested keywords for the item name; shows why when the query fails. The
    // lookup is recorded in the keyword history, and the second panel of the status bar shows how
    // many keywords the previous answer for the name did not list ("新 3").
    void Button3Click();
    // 淘宝卖家QQ群: opens the sellers' group page, as 软件更新 does.
    void Button4Click();
    // A keyword chosen on the mining page: queried on the first page, as 查询 would.
    void queryKeyword(const QString &keyword);

private:
    void createControls();
    void appendKeyword(const QString &keyword, bool firstLine);

    void showNewKeywords(const QString &name, const queyu::QueryResult &result);
    // Opens address; says in the status bar when that failed.
    void openLink(const QString &address);

    std::array<QLabel *, 2> m_statusPanels{};
    // What they show: the state of the page in front, or a link that could not be opened.
    queyu::WindowStatus *m_status = nullptr;
    // Where queries are recorded; the first page's lookups and the mining page's runs.
    std::unique_ptr<queyu::WindowHistory> m_history;
    queyu::QueryOptions m_queryOptions;
    queyu::LinkOpener m_openLink = queyu::openWithDesktop;
    bool m_querying = false;
    bool m_placed = false;
};

// The one main window, while the program runs.
extern TForm1 *Form1;
