/*
 * Describes radio groups and radio buttons to assistive tools through two factories, each
 * answering for its own control class and returning null for other objects. Nothing is cached:
 * names, states and relations are worked out at each query from the live widgets. The group lists
 * the buttons it labels and the button lists the groups that label it; both directions rest on
 * framedButtons, so they agree on which buttons a frame takes in.
 */
#include "platform/controls/radio_accessible.h"

#include "platform/controls/radio_button.h"
#include "platform/controls/radio_group.h"

#include <QAccessibleWidget>

namespace {

using AccessibleRelations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The radio buttons beside the group, in the same parent, that lie within its frame.
QList<QRadioButton*> framedButtons(const QGroupBox* group)
{
    QList<QRadioButton*> framed;
    if (!group->parentWidget())
        return framed;
    // Siblings share one coordinate system, so their geometries compare directly. The whole button
    // must fit: a group at x 10, 100 wide, spans 10 to 109; a button at x 20, 80 wide, ends at 99
    // and counts, while one 100 wide ends at 119 and does not.
    for (QObject* sibling : group->parentWidget()->children())
        if (auto* button = qobject_cast<QRadioButton*>(sibling);
            button && group->geometry().contains(button->geometry()))
            framed << button;
    return framed;
}

class RadioGroupAccessible : public QAccessibleWidget {
public:
    explicit RadioGroupAccessible(QGroupBox* group)
        : QAccessibleWidget(group, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // The title only fills in for a missing name, so an accessible name set on the widget
        // wins.
        if (t == QAccessible::Name && s.isEmpty())
            s = group()->title();
        return s;
    }

    AccessibleRelations relations(QAccessible::Relation match) const override
    {
        AccessibleRelations rels = QAccessibleWidget::relations(match);
        // match is a set of flags, so it is tested by bit. A group without a title has nothing to
        // label with.
        if (!(match & QAccessible::Labelled) || group()->title().isEmpty())
            return rels;
        QList<QWidget*> labelled;
        for (QObject* child : group()->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
                labelled << w;
        // Framed buttons are children of the group's parent, held ones of the group itself, so
        // none is listed twice.
        for (QRadioButton* button : framedButtons(group()))
            labelled << button;
        for (QWidget* w : labelled)
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
                rels.append({iface, QAccessible::Labelled});
        return rels;
    }

private:
    QGroupBox* group() const { return static_cast<QGroupBox*>(widget()); }
};

// The cast is dynamic because TRadioGroup declares no Q_OBJECT, which qobject_cast needs.
QAccessibleInterface* accessibleRadioGroup(const QString&, QObject* object)
{
    auto* group = dynamic_cast<TRadioGroup*>(object);
    return group ? new RadioGroupAccessible(group) : nullptr;
}

// A radio button is labelled by the radio group that frames it while standing beside it, as by
// the group that holds it (which Qt already tells).
AccessibleRelations radioButtonRelations(const QRadioButton* button, QAccessible::Relation match)
{
    AccessibleRelations rels;
    if (!(match & QAccessible::Label) || !button->parentWidget())
        return rels;
    // Searches from the button's side for the relation that the group tells. The group that holds
    // the button is its parent, not a sibling, so it is not added again here.
    for (QObject* sibling : button->parentWidget()->children())
        if (auto* group = dynamic_cast<TRadioGroup*>(sibling);
            group && !group->title().isEmpty() && framedButtons(group).contains(button))
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(group))
                rels.append({iface, QAccessible::Label});
    return rels;
}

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
        // QAccessibleWidget knows nothing of checking, so both flags are set here, over the
        // general state such as focus.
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
        // click() takes the same path as the mouse: a disabled button ignores it, and one already
        // checked stays checked.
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

void installRadioAccessibility()
{
    // The static's initialiser runs once, so further calls install no second pair of factories.
    static const bool installed = (QAccessible::installFactory(accessibleRadioGroup),
                                   QAccessible::installFactory(accessibleRadioButton), true);
    (void)installed;
}
