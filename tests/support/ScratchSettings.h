#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace queyu::test {

// Points the window's settings at a folder of the test program's own for as long as it lives,
// with the keyword history turned off: a window test neither reads the user's settings nor
// records into the user's history, and its status bar does not depend on earlier runs.
class ScratchSettings
{
public:
    ScratchSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        recordNothing();
    }

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

    // Forgets every setting, then turns the history off again.
    void reset()
    {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("queyuxingpan"),
            QStringLiteral("queyuxingpan"))
            .clear();
        recordNothing();
    }

private:
    static void recordNothing()
    {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("queyuxingpan"),
            QStringLiteral("queyuxingpan"))
            .setValue(QStringLiteral("history/record"), false);
    }

    QTemporaryDir m_dir;
};

} // namespace queyu::test
