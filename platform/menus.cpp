#include "menus.h"

#include "fonts.h"

#include <QMenu>

TMainMenu::TMainMenu()
{
    // The bar belongs to the window: never a global menu elsewhere on the desktop.
    setNativeMenuBar(false);
    // Not the form's font: the bar and its menus share the platform's.
    setFont(systemFont());
}

bool TMainMenu::InsertChild(TComponent* child)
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

void TMenuItem::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        // Captions are shown as written: no '&' turns a letter into a shortcut.
        setText(QString::fromStdString(r.string()).replace('&', "&&"));
    else if (key == "OnClick")
        OnClick = r.notifyEvent();
    else
        TComponent::SetProperty(r);
}

bool TMenuItem::InsertChild(TComponent* child)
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
