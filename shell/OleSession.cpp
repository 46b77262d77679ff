#include "OleSession.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <ole2.h>
#endif

namespace queyu {

OleSession::OleSession()
{
#ifdef Q_OS_WIN
    // The result does not matter: a thread that already has COM set up keeps working.
    OleInitialize(nullptr);
#endif
    m_active = true;
}

OleSession::~OleSession()
{
    release();
}

void OleSession::release()
{
    if (!m_active)
        return;
    m_active = false;
#ifdef Q_OS_WIN
    OleUninitialize();
#endif
}

} // namespace queyu
