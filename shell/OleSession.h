#pragma once

namespace queyu {

// Holds the OLE layer of the program's thread: OleInitialize on Windows when made, OleUninitialize
// once when released or destroyed. Elsewhere there is no OLE and both do nothing.
class OleSession
{
public:
    OleSession();
    ~OleSession();

    OleSession(const OleSession &) = delete;
    OleSession &operator=(const OleSession &) = delete;

    // Releases the layer now; later calls, and the destructor, do nothing more.
    void release();
    // True from creation until release.
    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};

} // namespace queyu
