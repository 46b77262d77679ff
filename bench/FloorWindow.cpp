// The floor for the window's start-up measurements: a Qt Widgets window of the program's size
// showing its title, with nothing else of the program's own. Like the program, it runs until the
// window is closed; script/bench ends both once their first frame is out.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(525, 413);
    QLabel label(QStringLiteral("雀羽星盘"), &window);
    label.move(20, 20);
    window.show();
    return app.exec();
}
