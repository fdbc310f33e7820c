#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

class QRadioButton;

using AccessibleRelations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// A radio button is labelled by the radio group that frames it while standing beside it, as by
// the group that holds it (which Qt already tells).
AccessibleRelations radioButtonRelations(const QRadioButton* button, QAccessible::Relation match);

// Makes the interfaces of radio groups: a grouping named by its caption that labels the radio
// buttons it holds or frames.
void installRadioGroupAccessibility();
