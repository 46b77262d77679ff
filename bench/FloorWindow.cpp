// The floor for the window's start-up measurements: a Qt Widgets window of the program's size
// showing its title, with nothing else of the program's own. Like the program, it runs until the
// window is closed; script/bench ends both once their first frame is out.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(525, 413);
    // QUEYU_FLOOR_TEXT, when set, replaces the label's text, so script/bench can show how much of
    // the window's cost is the Chinese text it draws.
    const QString text = qEnvironmentVariable("QUEYU_FLOOR_TEXT", QStringLiteral("雀羽星盘"));
    QLabel label(text, &window);
    label.setWordWrap(true);
    label.setGeometry(20, 20, 485, 373);
    // QUEYU_FLOOR_FONT_FAMILIES, a list of font families separated by ',', sets the window's font
    // at 8 points.
    const QStringList families
        = qEnvironmentVariable("QUEYU_FLOOR_FONT_FAMILIES").split(u',', Qt::SkipEmptyParts);
    if (!families.isEmpty()) {
        QFont font;
        font.setFamilies(families);
        font.setStyleHint(QFont::SansSerif);
        font.setPointSize(8);
        window.setFont(font);
    }
    // QUEYU_FLOOR_ICONS, a list of image files separated by ':', gives the window an icon.
    QIcon icon;
    for (const QString &file :
        qEnvironmentVariable("QUEYU_FLOOR_ICONS").split(u':', Qt::SkipEmptyParts))
        icon.addFile(file);
    if (!icon.isNull())
        window.setWindowIcon(icon);
    window.show();
    return app.exec();
}
