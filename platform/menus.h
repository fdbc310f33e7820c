#pragma once

#include "component.h"

#include <QAction>
#include <QMenuBar>

class QMenu;

// The form's menu bar; its items are the top-level menus.
class TMainMenu : public QMenuBar, public TComponent {
public:
    TMainMenu();

    bool InsertChild(TComponent* child) override;
};

// A command, or, once it holds items of its own, a menu that drops down.
class TMenuItem : public QAction, public TComponent {
public:
    TMenuItem();
    ~TMenuItem() override;

    TNotifyEvent OnClick;

    void SetProperty(PropertyReader& r) override;
    bool InsertChild(TComponent* child) override;

private:
    QMenu* m_items = nullptr;
};
