#pragma once

// Private to ui/widgets: what the accessible objects a screen reader is offered share with the
// window's FormAccessibility, which tells the screen reader of changes.

class QAccessibleInterface;
class QWidget;

namespace widgets {

class FormAccessibility;

// The windows whose widgets the accessible objects are read from: a widget of none of them
// belongs to no window (yet, or any more).
void addAccessibleWindow(FormAccessibility* window);
void removeAccessibleWindow(FormAccessibility* window);

// A control widget's accessible object when it is one of ours, else none.
QAccessibleInterface* controlInterfaceOf(QWidget* widget);

}  // namespace widgets
