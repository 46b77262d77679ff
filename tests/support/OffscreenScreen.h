#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QTemporaryFile>

namespace queyu::test {

// Gives Qt's offscreen platform one screen of size (at 96 dpi) in place of its own 800 × 800,
// for a test of how a window fits the screen it opens on. Call before the application is made,
// and keep the object while it lives.
class OffscreenScreen
{
public:
    explicit OffscreenScreen(QSize size)
        : m_file(QStringLiteral("offscreen-screen-XXXXXX.json"))
    {
        if (!m_file.open())
            return;
        m_file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1,)"
                                    R"( "height": %2, "logicalDpi": 96}]})")
                         .arg(size.width())
                         .arg(size.height())
                         .toUtf8());
        m_file.close();
        // In the working folder, named without its folder: the platform's arguments are split
        // at colons, which a Windows path holds.
        qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QFile::encodeName(QFileInfo(m_file.fileName()).fileName()));
    }

private:
    QTemporaryFile m_file; // removed when the test ends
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
