#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs the application's event loop until it ends, after action has run from inside it; gives
// the exit code, or -1 when the loop was still running after a generous wait.
inline int runEventLoopAfter(const std::function<void()> &action)
{
    QTimer::singleShot(0, qApp, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    guard.start(30'000);
    return QCoreApplication::exec();
}
