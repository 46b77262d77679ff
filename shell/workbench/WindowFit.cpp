/*
 * Shrinks a window to the room its screen leaves and then shifts it inside, counting the frame in
 * both steps.
 */
#include "WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace queyu {

void fitWindowToScreen(QWidget *window)
{
    QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = window->isVisible()
        ? window->frameGeometry().size() - window->size()
        : QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize room = available.size() - frame;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QSize outer = window->size() + frame;
    const QPoint at = window->pos();
    // QRect::right() is left plus width less one, hence the + 1. In an area 1920 wide from 0, a
    // window 1100 wide at 1000 goes to min(1000, 820) = 820. One wider than the area starts at its
    // left edge.
    const int x
        = std::max(available.left(), std::min(at.x(), available.right() + 1 - outer.width()));
    const int y
        = std::max(available.top(), std::min(at.y(), available.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != at)
        window->move(x, y);
}

} // namespace queyu
