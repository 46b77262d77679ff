/*
 * Composes the two status panels from per-page states and one optional notice. The public methods
 * only change what is stored and then redraw through show(), which chooses the texts and has
 * showText() fit each to its label. A notice covers panel 0 alone; panel 1 keeps following the
 * page in front.
 */
#include "WindowStatus.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>

namespace queyu {

WindowStatus::WindowStatus(QLabel *first, QLabel *second)
    : QObject(first)
    , m_panels{first, second}
{
    // Right-click on a notice: the window's own menu, in Chinese, that also copies what does not
    // show.
    first->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(first, &QWidget::customContextMenuRequested, this, &WindowStatus::openMenu);
}

void WindowStatus::setState(
    const QWidget *page, int panel, const QString &text, const QString &toolTip)
{
    // The hash makes an empty pair for a page met for the first time; at() throws on a panel other
    // than 0 or 1.
    m_states[page].at(std::size_t(panel)) = Text{text, toolTip};
    if (page == m_page)
        show();
}

void WindowStatus::showPage(const QWidget *page)
{
    m_page = page;
    m_noticeShown = false;
    show();
}

void WindowStatus::showNotice(const QString &text, const QString &copied, const QString &toolTip)
{
    m_notice = Text{text, toolTip};
    m_copied = copied;
    m_noticeShown = true;
    show();
}

void WindowStatus::dismissNotice()
{
    if (!m_noticeShown)
        return;
    m_noticeShown = false;
    show();
}

void WindowStatus::show()
{
    // value() gives two empty texts for a page that has set no state, and for the null page before
    // the first showPage().
    const std::array<Text, 2> state = m_states.value(m_page);
    showText(0, m_noticeShown ? m_notice : state[0]);
    showText(1, state[1]);
    QLabel *first = m_panels[0];
    // Only a notice can be selected; the status bar takes no focus.
    first->setTextInteractionFlags(
        m_noticeShown ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    first->setFocusPolicy(Qt::NoFocus);
}

void WindowStatus::showText(int panel, const Text &text)
{
    QLabel *label = m_panels.at(std::size_t(panel));
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width();
    const bool fits = metrics.horizontalAdvance(text.text) <= room;
    label->setText(fits ? text.text : metrics.elidedText(text.text, Qt::ElideMiddle, room));
    // A text cut short is whole on hover, unless the tooltip given says it otherwise.
    label->setToolTip(!fits && text.toolTip.isEmpty() ? text.text : text.toolTip);
}

void WindowStatus::openMenu(const QPoint &at)
{
    if (!m_noticeShown)
        return;
    QLabel *label = m_panels[0];
    auto *menu = new QMenu(label);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The label may hold the shortened text, whose selection could contain the "…"; only a whole
    // text lets the selection be copied.
    const bool whole = label->text() == m_notice.text;
    const QString selected = label->selectedText();
    // What to copy is settled as the menu opens, so a notice changed meanwhile does not alter it.
    menu->addAction(
        QStringLiteral("复制"), this, [copy = whole && !selected.isEmpty() ? selected : m_copied] {
            QApplication::clipboard()->setText(copy);
        });
    menu->addAction(QStringLiteral("全选"), this,
        [label] { label->setSelection(0, int(label->text().size())); });
    menu->popup(label->mapToGlobal(at));
}

} // namespace queyu
