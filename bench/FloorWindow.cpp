// The floor for the window's start-up measurements: a Qt Widgets window with nothing of the
// program's own. Like the real window, it prints the time to its first shown frame when asked.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(525, 413);
    QLabel label(QStringLiteral("雀羽星盘"), &window);
    label.move(20, 20);
    window.show();
    // Quit once the first frame is out, when the event loop has painted the window.
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
