#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace queyu {

// The keyboard layouts (input methods) of the desktop session, by their opaque handles.
class KeyboardLayouts
{
public:
    using Handle = quintptr;

    virtual ~KeyboardLayouts() = default;
    // Every installed layout, in the system's order.
    virtual QList<Handle> installed() const = 0;
    // The layout's input method name as the system describes it; empty when it has none.
    virtual QString description(Handle layout) const = 0;
    // The layout the program's thread types with now.
    virtual Handle active() const = 0;
    // Makes the layout the thread's; false when the system refused.
    virtual bool activate(Handle layout) = 0;
};

// The session's layouts: on Windows through the input method manager (GetKeyboardLayoutList,
// ImmGetDescriptionW, ActivateKeyboardLayout). Null elsewhere, where input methods are chosen
// by the desktop and not by the program.
std::unique_ptr<KeyboardLayouts> systemKeyboardLayouts();

// Switches to an edit box's input method while the box has the focus. Each watched box names
// its input method in its "imeName" property. When a box gets the focus and an installed layout
// has exactly that name, that layout becomes the active one; when the box loses the focus the
// layout that was active before comes back. When no layout has the name, nothing changes.
class InputMethodSwitcher : public QObject
{
    Q_OBJECT
public:
    InputMethodSwitcher(std::unique_ptr<KeyboardLayouts> layouts, QObject *parent);
    ~InputMethodSwitcher() override;

    // Watches the box for as long as both live.
    void watch(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusIn(const QObject *box);
    void focusOut();

    std::unique_ptr<KeyboardLayouts> m_layouts;
    // The layout to come back to, while a box's own layout is active.
    std::optional<KeyboardLayouts::Handle> m_previous;
};

} // namespace queyu
