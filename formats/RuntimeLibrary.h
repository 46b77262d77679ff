#pragma once

#include <QLibrary>
#include <QString>
#include <initializer_list>
#include <type_traits>

namespace queyu {

// A shared library loaded when a program first needs it, rather than linked, and its functions
// looked up by name. The library is never unloaded: what it set up may live until the process
// ends.
class RuntimeLibrary
{
public:
    // Loads the first of fileNames that loads (names as QLibrary takes them, each with its major
    // version, -1 for none). isLoaded() tells whether one did.
    explicit RuntimeLibrary(std::initializer_list<std::pair<QString, int>> fileNames)
    {
        for (const auto &[name, version] : fileNames) {
            m_library.setFileNameAndVersion(name, version);
            if (m_library.load())
                return;
        }
        m_complete = false;
    }

    bool isLoaded() const { return m_library.isLoaded(); }

    // Sets function to the library's function of that name, or to null when it lacks it (or
    // none was loaded); the signature is the caller's to get right.
    template<typename Function> void resolve(Function &function, const char *name)
    {
        static_assert(std::is_pointer_v<Function>);
        function
            = m_library.isLoaded() ? reinterpret_cast<Function>(m_library.resolve(name)) : nullptr;
        m_complete = m_complete && function;
    }

    // Whether a library was loaded and every function resolve() asked for was found.
    bool isComplete() const { return m_complete; }

private:
    QLibrary m_library;
    bool m_complete = true;
};

// The table of a library's functions, filled by Load on the first call, once for the whole
// process; any thread may call it any number of times. Null when Load failed, then and on every
// later call.
template<typename Table, bool (*Load)(Table &)> const Table *loadedOnce()
{
    static Table table;
    static const bool ready = Load(table);
    return ready ? &table : nullptr;
}

} // namespace queyu
