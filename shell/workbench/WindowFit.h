#pragma once

class QWidget;

namespace queyu {

// Makes a top-level window fit the available area of the screen it is on (the task bar left
// out): no larger than that area, frame included (down to the window's minimum size), and moved
// inside it. Before the window is shown its frame is not known: the title bar is taken as the
// style's.
void fitWindowToScreen(QWidget *window);

} // namespace queyu
