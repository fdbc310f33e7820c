#include "platform/menus.h"

#include "platform/fonts.h"

#include <QKeyEvent>
#include <QMenu>
#include <QStyleOptionMenuItem>

TMainMenu::TMainMenu()
{
    // The bar belongs to the window: never a global menu elsewhere on the desktop.
    setNativeMenuBar(false);
    // Not the form's font: the bar and its menus share the platform's.
    setFont(systemFont());
}

// Qt's bar has a keyboard mode that only its own watch of the window's keys starts: it is handed
// the Alt that a user presses and lets go. The event of a modifier's own key reports the
// modifier as it stands after the key, which Qt 6.4 makes of the state before it by flipping it.
void TMainMenu::toggleKeyboardMode()
{
    const bool flipped =
        QKeyEvent(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier).modifiers() ==
        Qt::AltModifier;
    QKeyEvent pressed(QEvent::ShortcutOverride, Qt::Key_Alt,
                      flipped ? Qt::NoModifier : Qt::AltModifier);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, flipped ? Qt::AltModifier : Qt::NoModifier);
    eventFilter(window(), &pressed);
    eventFilter(window(), &released);
}

// Some styles, Qt's own Fusion among them, highlight a menu of the bar only while it is open: the
// menu that the keys have reached shows as an open one does.
void TMainMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    if (hasFocus() && option->state & QStyle::State_Selected)
        option->state |= QStyle::State_Sunken;
}

bool TMainMenu::insertChild(TComponent* child)
{
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (!item)
        return false;
    item->setParent(this);
    addAction(item);
    return true;
}

TMenuItem::TMenuItem()
{
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TMenuItem::~TMenuItem()
{
    delete m_items;
}

void TMenuItem::setProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        // Captions are shown as written: no '&' turns a letter into a shortcut.
        setText(QString::fromStdString(r.string()).replace('&', "&&"));
    else if (key == "OnClick")
        OnClick = r.notifyEvent();
    else
        TComponent::setProperty(r);
}

bool TMenuItem::insertChild(TComponent* child)
{
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (!item)
        return false;
    if (!m_items) {
        m_items = new QMenu(text());
        m_items->setFont(systemFont());
        setMenu(m_items);
    }
    item->setParent(m_items);
    m_items->addAction(item);
    return true;
}
