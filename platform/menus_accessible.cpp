/*
 * Describes each TMenuItem to assistive tools as an accessible object. The installed factory
 * builds a MenuItemAccessible for a TMenuItem and declines other objects. The interface holds
 * nothing but a guarded pointer to its item, and works out place, state and parent from the owning
 * bar or menu whenever it is asked. Actions are queued on the event loop and check that their
 * objects still live before they run.
 */
#include "platform/menus_accessible.h"

#include "platform/menus.h"

#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// The caption as shown: a doubled '&' is one, a single one marks nothing here.
QString shownText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "Save && Exit" gives "Save & Exit" and "&File" gives "File"; the inner increment skips
        // the second of a pair.
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(TMenuItem* item) : m_item(item) {}

    // An item that has been deleted, or whose parent is not a widget, counts as invalid.
    bool isValid() const override { return m_item && owner(); }
    QObject* object() const override { return m_item; }

    QWindow* window() const override
    {
        QWidget* own = owner();
        if (!own)
            return nullptr;
        if (QWindow* w = own->windowHandle())
            return w;
        // A widget without a native window of its own is drawn in that of its nearest native
        // ancestor.
        const QWidget* native = own->nativeParentWidget();
        return native ? native->windowHandle() : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point is in screen coordinates, as rect() is. The one child an item can have is its
        // drop-down menu.
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner());
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || !m_item || !m_item->menu())
            return nullptr;
        return QAccessible::queryAccessibleInterface(m_item->menu());
    }

    int childCount() const override { return m_item && m_item->menu() ? 1 : 0; }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && m_item && child->object() == m_item->menu() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_item)
            return {};
        if (t == QAccessible::Name)
            return shownText(m_item->text());
        if (t == QAccessible::Accelerator)
            return m_item->shortcut().toString(QKeySequence::NativeText);
        return {};
    }

    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QWidget* own = owner();
        QRect r;
        if (auto* bar = qobject_cast<QMenuBar*>(own))
            r = bar->actionGeometry(m_item);
        else if (auto* menu = qobject_cast<QMenu*>(own))
            r = menu->actionGeometry(m_item);
        else
            return {};
        // actionGeometry is relative to the bar or menu, while accessibility works in screen
        // coordinates.
        return r.translated(own->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override
    {
        return m_item && m_item->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget* own = owner();
        if (!m_item || !own)
            return s;
        if (!own->testAttribute(Qt::WA_WState_Visible) || !m_item->isVisible())
            s.invisible = true;
        // Items never hold the keyboard focus themselves, so the active action of the menu, or of
        // the bar below, is reported as focused.
        if (auto* menu = qobject_cast<QMenu*>(own); menu && menu->activeAction() == m_item)
            s.focused = true;
        if (auto* bar = qobject_cast<QMenuBar*>(own); bar && bar->activeAction() == m_item)
            s.focused = true;
        if (own->style()->styleHint(QStyle::SH_Menu_MouseTracking))
            s.hotTracked = true;
        if (m_item->isSeparator() || !m_item->isEnabled())
            s.disabled = true;
        s.checkable = m_item->isCheckable();
        s.checked = m_item->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches doAction and its companions through this cast; no other extra interface is
        // offered.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_item || m_item->isSeparator())
            return {};
        return {m_item->menu() ? showMenuAction() : pressAction()};
    }

    // Both wait for the tool's call to return: the command may open a box or end the program.
    void doAction(const QString& name) override
    {
        if (!m_item || !m_item->isEnabled())
            return;
        QPointer<TMenuItem> item = m_item;
        if (name == pressAction()) {
            QTimer::singleShot(0, item, [item] {
                if (item)
                    item->trigger();
            });
        } else if (name == showMenuAction() && item->menu()) {
            // The owner is taken now and guarded like the item, since either may be deleted before
            // the timer fires.
            QPointer<QWidget> own = owner();
            QTimer::singleShot(0, item, [item, own] {
                if (!item || !own)
                    return;
                // The action toggles: an open menu is hidden, while a closed one is reached by
                // making its item the active one in the bar or menu that holds it.
                if (item->menu()->isVisible())
                    item->menu()->hide();
                else if (auto* bar = qobject_cast<QMenuBar*>(own))
                    bar->setActiveAction(item);
                else if (auto* menu = qobject_cast<QMenu*>(own))
                    menu->setActiveAction(item);
            });
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        // The shortcut triggers the command, so it is listed for the press action alone.
        if (!m_item || name != pressAction() || m_item->shortcut().isEmpty())
            return {};
        return {m_item->shortcut().toString(QKeySequence::NativeText)};
    }

private:
    // The bar or the menu that shows the item.
    QWidget* owner() const { return m_item ? qobject_cast<QWidget*>(m_item->parent()) : nullptr; }

    // Becomes null when the item is deleted. A tool may still hold the interface then, which is
    // why the methods test it before use.
    QPointer<TMenuItem> m_item;
};

QAccessibleInterface* accessibleMenuItem(const QString&, QObject* object)
{
    // Null leaves the object to the other factories, Qt's own among them.
    auto* item = dynamic_cast<TMenuItem*>(object);
    return item ? new MenuItemAccessible(item) : nullptr;
}

} // namespace

void installMenuAccessibility()
{
    // A function's static is initialised once, so repeated calls install the factory a single
    // time.
    static const bool installed = (QAccessible::installFactory(accessibleMenuItem), true);
    (void)installed;
}
