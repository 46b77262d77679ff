// 雀羽星盘: start-up and shut-down of the desktop program.
#include "BuildSettings.h"
#include "OleSession.h"
#include "ProgramIcon.h"
#include "QtChineseTranslation.h"
#include "StyleManager.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // OLE comes first and goes last but for the application object and the window.
    queyu::OleSession ole;
    int exitCode = 0;
    {
        QApplication application(argc, argv);
        queyu::installChineseTranslations(application);
        // The program title. Held as the application name rather than the display name, which
        // Qt would append to every window title ("雀羽星盘1.0.20140402 — 雀羽星盘").
        QApplication::setApplicationName(QString::fromUtf8(queyu::kProgramTitle));
        QGuiApplication::setDesktopFileName(QStringLiteral("queyuxingpan"));
        QApplication::setWindowIcon(queyu::programIcon());
        queyu::StyleManager::trySetStyle(QStringLiteral("Emerald Light Slate"), true);
        // The window's font as every widget's default, so that its controls lay out their texts
        // in it from the start rather than in the desktop's font first.
        QApplication::setFont(TForm1::windowFont());

        TForm1 window;
        Form1 = &window;
        window.show();
        exitCode = QApplication::exec();

        ProductCode.clear();
        ProductTitle.clear();
        ole.release();
        Form1 = nullptr;
    }
    return exitCode;
}
