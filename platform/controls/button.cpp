#include "platform/controls/button.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent), TControl(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::setProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        setText(QString::fromStdString(r.string()));
    else if (key == "OnClick")
        OnClick = r.notifyEvent();
    else
        TControl::setProperty(r);
}

// Outside a dialog a Qt push button ignores Enter; a focused button here takes it as a press.
void TButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        click();
    else
        QPushButton::keyPressEvent(event);
}
