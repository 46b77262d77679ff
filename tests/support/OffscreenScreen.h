#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace queyu::test {

// Gives Qt's offscreen platform one screen of size (at 96 dpi) in place of its own 800 × 800,
// for a test of how a window fits the screen it opens on. Call before the application is made,
// and keep the object while it lives.
class OffscreenScreen
{
public:
    explicit OffscreenScreen(QSize size)
    {
        const QString config = QDir(m_dir.path()).filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1,)"
                                  R"( "height": %2, "logicalDpi": 96}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace queyu::test

// QTEST_MAIN on a screen of width × height.
#define QUEYU_TEST_MAIN_ON_SCREEN(TestObject, width, height)                                       \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        const queyu::test::OffscreenScreen screen(QSize(width, height));                           \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
