#include "radio_button.h"

#include "platform/caches.h"
#include "radio_accessible.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace {

// Qt describes a button that is not auto-exclusive as a check box; these are radio buttons.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? button()->text() : QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            button()->click();
    }

    AccessibleRelations relations(QAccessible::Relation match) const override
    {
        return QAccessibleWidget::relations(match) + radioButtonRelations(button(), match);
    }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* accessibleRadioButton(const QString&, QObject* object)
{
    auto* button = dynamic_cast<TRadioButton*>(object);
    return button ? new RadioButtonAccessible(button) : nullptr;
}

} // namespace

// Qt's own exclusivity reaches into nested frames; here it stops at the parent's own children.
TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent), TControl(this)
{
    static const bool accessible = (QAccessible::installFactory(accessibleRadioButton), true);
    (void)accessible;
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || !parentWidget())
            return;
        for (QObject* sibling : parentWidget()->children())
            if (auto* other = qobject_cast<QRadioButton*>(sibling); other && other != this)
                other->setChecked(false);
    });
}

void TRadioButton::SetChecked(bool checked)
{
    setChecked(checked);
}

// A click selects; it never clears.
void TRadioButton::nextCheckState()
{
    setChecked(true);
}

// A change of state repaints the button alone, over what stood under it, instead of the
// frame and the form under it too; a state it has shown before comes back as it looked then.
// An opaque widget is one that Qt repaints without painting its parent under it first.
void TRadioButton::checkStateSet()
{
    if (!caches::radioLooks)
        return;
    m_repaintAlone = m_looks.hasBackdrop();
    setAttribute(Qt::WA_OpaquePaintEvent, m_repaintAlone);
}

void TRadioButton::paintEvent(QPaintEvent* event)
{
    if (!caches::radioLooks)
        return QRadioButton::paintEvent(event);
    const bool alone = std::exchange(m_repaintAlone, false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QStyleOptionButton option;
    initStyleOption(&option);
    QBackingStore* store = backingStore();
    auto* screen = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    QRect at;
    {
        QPainter p(this);
        const QTransform toDevice = p.deviceTransform();
        at = toDevice.mapRect(QRectF(rect())).toAlignedRect();
        if (!screen || p.paintEngine()->paintDevice() != screen) {
            screen = nullptr; // drawn somewhere else: a grab, say
            m_looks.forget();
        } else if (alone && m_looks.backdropAt(at)) {
            p.setWorldTransform(toDevice.inverted());
            if (const QImage* look = m_looks.lookFor(option, font())) {
                p.drawImage(at.topLeft(), *look);
                return;
            }
            p.drawImage(at.topLeft(), m_looks.backdrop());
        } else if (event->region().contains(rect())) {
            // Everything under the button has just been painted, and nothing of it yet.
            m_looks.takeBackdrop(*screen, at, toDevice);
            // Both states, ready before the first change asks for them.
            QTimer::singleShot(1, this, [this] { prepareLooks(); });
        } else {
            screen = nullptr; // only part of it: no whole look to keep
        }
    }
    QRadioButton::paintEvent(event);
    if (screen && m_looks.hasBackdrop() && !m_looks.lookFor(option, font())) {
        QImage pixels = screen->copy(at);
        pixels.setDevicePixelRatio(1);
        m_looks.keep(option, font(), std::move(pixels));
    }
}

void TRadioButton::prepareLooks()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    m_looks.prepare(option, font(), [this](QPainter& p, const QStyleOptionButton& look) {
        style()->drawControl(QStyle::CE_RadioButton, &look, &p, this);
    });
}

// The window's activation is in the state a look is kept under, though it seldom shows.
bool TRadioButton::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(1, this, [this] { prepareLooks(); });
    return QRadioButton::event(event);
}

// The caption takes the font's colour; the circle and its dot keep the ordinary ones.
std::vector<QPalette::ColorRole> TRadioButton::textRoles() const
{
    return {QPalette::WindowText};
}

void TRadioButton::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        setText(QString::fromStdString(r.string()));
    else if (key == "Checked")
        SetChecked(r.boolean());
    else
        TControl::SetProperty(r);
}
