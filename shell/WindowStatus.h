#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QWidget;

namespace queyu {

// What the main window's status bar shows on its two panels. Each page keeps its own state (the
// first page what its last lookup found, the 长尾挖掘 page what it said last); the bar shows that
// of the page in front, so a page never shows another one's state. A notice of the window's own
// (a link it could not open) shows over the page's state until another page comes to the front
// or the notice is taken back. A text too wide for its panel shows cut short with "…" in the
// middle, whole on hover when it comes without a tooltip of its own.
class WindowStatus : public QObject
{
    Q_OBJECT
public:
    // Shows on the panels, which must outlive this; parented to the first one.
    explicit WindowStatus(QLabel *first, QLabel *second);

    // The state of page on panel (0 or 1), with toolTip on hover; shown now when page is in front.
    void setState(const QWidget *page, int panel, const QString &text, const QString &toolTip = {});
    // page comes to the front: its state shows, a notice goes.
    void showPage(const QWidget *page);

    // Shows text on the first panel over the page's state, with toolTip on hover (which should
    // hold copied). It can be selected with the mouse, and its right-click menu offers 复制 and
    // 全选: 复制 copies the part selected, or copied when nothing is (or the text does not show
    // whole).
    void showNotice(const QString &text, const QString &copied, const QString &toolTip);
    // Takes the notice back: the page's state shows again.
    void dismissNotice();

private:
    struct Text
    {
        QString text;
        QString toolTip;
    };
    void show();
    void showText(int panel, const Text &text);
    void openMenu(const QPoint &at);

    std::array<QLabel *, 2> m_panels;
    QHash<const QWidget *, std::array<Text, 2>> m_states;
    const QWidget *m_page = nullptr;
    bool m_noticeShown = false;
    Text m_notice;
    QString m_copied;
};

} // namespace queyu
