/*
 * Switches the thread's keyboard layout as watched boxes gain and lose the focus. eventFilter
 * passes focus events to focusIn and focusOut, which share m_previous: it holds a layout only
 * between a switch that worked and the return from it. The Windows calls sit behind
 * KeyboardLayouts; elsewhere there is no such object and the handlers do nothing.
 */
#include "InputMethodSwitcher.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>

#include <imm.h>
#endif

namespace queyu {

namespace {

#ifdef Q_OS_WIN
class WindowsKeyboardLayouts : public KeyboardLayouts
{
public:
    QList<Handle> installed() const override
    {
        const int count = GetKeyboardLayoutList(0, nullptr);
        if (count <= 0)
            return {};
        QList<HKL> layouts(count);
        const int listed = GetKeyboardLayoutList(count, layouts.data());
        QList<Handle> handles;
        // The list can change between the two calls, so only what the second one filled in, within
        // the buffer, is taken.
        for (int i = 0; i < listed && i < count; ++i)
            handles.append(reinterpret_cast<Handle>(layouts.at(i)));
        return handles;
    }

    QString description(Handle layout) const override
    {
        const HKL hkl = reinterpret_cast<HKL>(layout);
        const UINT length = ImmGetDescriptionW(hkl, nullptr, 0);
        if (length == 0)
            return {};
        // One more than length, for the terminating null that the length leaves out.
        QList<wchar_t> buffer(qsizetype(length) + 1, L'\0');
        const UINT copied = ImmGetDescriptionW(hkl, buffer.data(), UINT(buffer.size()));
        return QString::fromWCharArray(buffer.constData(), qsizetype(std::min(copied, length)));
    }

    Handle active() const override { return reinterpret_cast<Handle>(GetKeyboardLayout(0)); }

    bool activate(Handle layout) override
    {
        return ActivateKeyboardLayout(reinterpret_cast<HKL>(layout), 0) != nullptr;
    }
};
#endif

} // namespace

std::unique_ptr<KeyboardLayouts> systemKeyboardLayouts()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsKeyboardLayouts>();
#else
    return nullptr;
#endif
}

InputMethodSwitcher::InputMethodSwitcher(std::unique_ptr<KeyboardLayouts> layouts, QObject *parent)
    : QObject(parent)
    , m_layouts(std::move(layouts))
{ }

InputMethodSwitcher::~InputMethodSwitcher() = default;

void InputMethodSwitcher::watch(QWidget *box)
{
    box->installEventFilter(this);
}

bool InputMethodSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        focusIn(watched);
    else if (event->type() == QEvent::FocusOut)
        focusOut();
    // The event is only observed: the base class returns false, so the box still gets it.
    return QObject::eventFilter(watched, event);
}

void InputMethodSwitcher::focusIn(const QObject *box)
{
    if (!m_layouts)
        return;
    // A focus that moves straight from one box to another brings back the first layout before
    // the second box looks for its own.
    focusOut();
    const QString name = box->property("imeName").toString();
    if (name.isEmpty())
        return;
    // Read after focusOut: going from a box with layout B to one with C, when A was in use before,
    // this is A, so that leaving the second box brings back A and not B.
    const KeyboardLayouts::Handle current = m_layouts->active();
    for (const KeyboardLayouts::Handle layout : m_layouts->installed()) {
        if (m_layouts->description(layout) != name)
            continue;
        // m_previous stays empty when the layout was already active or was refused, so focusOut
        // then changes nothing.
        if (layout != current && m_layouts->activate(layout))
            m_previous = current;
        return;
    }
}

void InputMethodSwitcher::focusOut()
{
    if (!m_layouts || !m_previous)
        return;
    m_layouts->activate(*m_previous);
    m_previous.reset();
}

} // namespace queyu
