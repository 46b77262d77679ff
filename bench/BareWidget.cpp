// The least a Qt Widgets program can show: an empty QWidget of the default size. script/bench
// reports its first frame beside the floor's, to show what the floor itself costs.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return app.exec();
}
