#pragma once

#include "platform/form/component.h"

#include <QAction>
#include <QMenuBar>

class QMenu;

// The form's menu bar; its items are the top-level menus.
class TMainMenu : public QMenuBar, public TComponent {
public:
    TMainMenu();

    // As Alt does: the first menu highlighted and the bar taking the keys until a menu closes, or
    // leaving that if it is on. The focus then goes back where it was.
    void toggleKeyboardMode();

    bool insertChild(TComponent* child) override;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// A command, or, once it holds items of its own, a menu that drops down.
class TMenuItem : public QAction, public TComponent {
public:
    TMenuItem();
    ~TMenuItem() override;

    TNotifyEvent OnClick;

    void setProperty(PropertyReader& r) override;
    bool insertChild(TComponent* child) override;

private:
    QMenu* m_items = nullptr;
};
