// The accessible objects a screen reader is offered: the application, the window, each control's
// widget and the grid's cells, read from the controls at every question.
#include "ui/widgets/AccessibleInterfaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

#include "ui/widgets/Accessibility.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/ControlBindings.h"
#include "ui/widgets/FormView.h"
#include "ui/widgets/KeyboardNavigation.h"

namespace widgets {

namespace {

// Every window with a screen reader's view, in the order they were added; the list is how a
// widget's interface finds its window and control at each question, and a window taken out of it
// leaves its widgets' interfaces invalid.
std::vector<FormAccessibility*>& windows() {
    static std::vector<FormAccessibility*> open;
    return open;
}

// The application's accessible object lists the windows of the application. The controls'
// widgets are windows to Qt too, but they belong to the window's scene: they are its children.
class Application : public QAccessibleApplication {
  public:
    // The count and each child are worked out again at every call, so an index stays meaningful
    // only while the set of top-level windows does not change between the calls.
    int childCount() const override { return static_cast<int>(topLevels().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QObject*> windows = topLevels();
        if (index < 0 || index >= static_cast<int>(windows.size())) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(windows[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        const std::vector<QObject*> windows = topLevels();
        const auto found = std::find(windows.begin(), windows.end(), child->object());
        return found == windows.end() ? -1 : static_cast<int>(found - windows.begin());
    }

  private:
    // Keeps a top-level window only when it is neither a popup nor the desktop and has an
    // accessible root with an object. A root widget shown through a graphics proxy is left out,
    // since it is a control's widget inside a window's scene and is listed as that window's child
    // instead.
    static std::vector<QObject*> topLevels() {
        std::vector<QObject*> objects;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop) {
                continue;
            }
            QAccessibleInterface* root = window->accessibleRoot();
            if (root == nullptr || root->object() == nullptr) {
                continue;
            }
            const auto* widget = qobject_cast<const QWidget*>(root->object());
            if (widget != nullptr && widget->graphicsProxyWidget() != nullptr) {
                continue;
            }
            objects.push_back(root->object());
        }
        return objects;
    }
};

// The role a control would have by its kind alone. The grid's table and the choices' radio buttons
// take precedence in ControlInterface::role; a kind outside the switch gives NoRole.
QAccessible::Role roleOf(const ui::Control& control) {
    switch (control.kind()) {
        case ui::ControlKind::Label:
            return QAccessible::StaticText;
        case ui::ControlKind::Button:
            return QAccessible::Button;
        case ui::ControlKind::TrackBar:
            return QAccessible::Slider;
        case ui::ControlKind::ProgressBar:
            return QAccessible::ProgressBar;
        case ui::ControlKind::ComboBox:
            return QAccessible::ComboBox;
        case ui::ControlKind::Panel:
            return QAccessible::Pane;
        case ui::ControlKind::ImageViewer:
            // A picture is offered only where it says something in words.
            return QAccessible::StaticText;
    }
    return QAccessible::NoRole;
}

// The window that shows a widget, and the widget's control; none while the widget belongs to no
// window with a screen reader's view (yet, or any more).
struct Owned {
    FormAccessibility* owner = nullptr;
    ui::Control* control = nullptr;
};

// Asks each window in turn whether its view knows the widget, and takes the first that does; an
// empty Owned means the widget is not, or no longer, under a listened window.
Owned ownerOf(const QWidget* widget) {
    for (FormAccessibility* owner : windows()) {
        if (ui::Control* control = owner->view().controlOf(widget)) {
            return {owner, control};
        }
    }
    return {};
}

class CellInterface;

// One control's widget, read from its control and pressed through the widget's own input. The
// grid's viewer is besides a table of cells while it shows a table, and the text of the page it
// shows otherwise; its description is what the pupil reads above it while answering.
//
// Qt may ask for a widget's accessible object as soon as the widget is made, before its window
// knows it: the window and the control are looked up at every question, not kept.
class ControlInterface : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public QAccessibleTableInterface {
  public:
    // Nothing of the window or control is kept here; owned() looks both up again on every call.
    explicit ControlInterface(QWidget* widget) : QAccessibleWidget(widget) {}
    // Each cell registered through cellAt is deleted with the grid's interface; a zero slot never
    // got a cell object.
    ~ControlInterface() override {
        for (const QAccessible::Id id : cells_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    Owned owned() const { return ownerOf(widget()); }
    bool isGrid() const {
        const Owned o = owned();
        // True for the grid's viewer whether it shows a table or a page; showsTable below also
        // needs the help page to be empty.
        return o.owner != nullptr && o.control == o.owner->keyboard().grid.viewer;
    }
    bool showsTable() const {
        const Owned o = owned();
        return o.owner != nullptr && o.control == o.owner->keyboard().grid.viewer &&
               o.owner->roles().page().isEmpty();
    }

    // Becomes invalid as soon as the window leaves windows(), even while the widget itself still
    // exists.
    bool isValid() const override {
        return QAccessibleWidget::isValid() && owned().owner != nullptr;
    }
    QWindow* window() const override {
        const Owned o = owned();
        return o.owner != nullptr ? o.owner->view().window()->windowHandle() : nullptr;
    }
    // The parent is whatever Qt's factory gives for the view, a WindowInterface, so the widget
    // appears under the window and not under the application.
    QAccessibleInterface* parent() const override {
        const Owned o = owned();
        return o.owner != nullptr ? QAccessible::queryAccessibleInterface(&o.owner->view())
                                  : nullptr;
    }
    // Zero while the grid shows a page or the widget is not the grid, since rows() and columns()
    // both give 0 then. For a table with 4 rows and 5 columns, child 7 is cellAt(1, 2).
    int childCount() const override { return showsTable() ? rows() * columns() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return cellAt(index / columns(), index % columns());
    }
    // A slot's index in cells_ is row * columns + column, the same number child() takes, so a
    // cell's slot is also its child index.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i] != 0 && QAccessible::accessibleInterface(cells_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* cell = child(i);
            if (cell->rect().contains(x, y)) {
                return cell;
            }
        }
        return nullptr;
    }
    // The keyboard's focus cell counts from 1 and cellAt from 0; a focus cell outside the table
    // gives no child.
    QAccessibleInterface* focusChild() const override {
        if (!showsTable() || !widget()->hasFocus()) {
            return nullptr;
        }
        const GridCell cell = owned().owner->keys().focusCell();
        return cellAt(cell.row - 1, cell.column - 1);
    }

    // The widget's geometry is in the scene's coordinates, which the view turns into a rectangle
    // on the screen.
    QRect rect() const override {
        const Owned o = owned();
        return o.owner != nullptr ? o.owner->view().screenRect(QRectF(widget()->geometry()))
                                  : QRect();
    }

    QAccessible::Role role() const override {
        const Owned o = owned();
        if (o.owner == nullptr) {
            return QAccessible::NoRole;
        }
        // A screen reader keeps the role it first met: the grid is a table also while it shows a
        // page, then one of no cells.
        if (o.control == o.owner->keyboard().grid.viewer) {
            return QAccessible::Table;
        }
        // A choice's button is offered as a radio button rather than a push button.
        if (o.owner->isChoice(*o.control)) {
            return QAccessible::RadioButton;
        }
        return roleOf(*o.control);
    }

    QString text(QAccessible::Text t) const override {
        const Owned o = owned();
        if (o.owner == nullptr) {
            return QString();
        }
        const bool grid = o.control == o.owner->keyboard().grid.viewer;
        if (t == QAccessible::Name) {
            if (grid) {
                // While the grid shows a help page its name is that page, one line per entry; as a
                // table the name is empty.
                return o.owner->roles().page().join(QLatin1Char('\n'));
            }
            return o.owner->nameOf(*o.control);
        }
        if (t == QAccessible::Description) {
            // A combo box's description is its current item; an item index outside the list gives
            // an empty string through QList::value.
            if (o.control->kind() == ui::ControlKind::ComboBox) {
                const auto& combo = static_cast<const ui::ComboBox&>(*o.control);
                return combo.items().value(combo.itemIndex());
            }
        }
        return QString();
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const QWidget* w = widget();
        const Owned o = owned();
        if (o.owner == nullptr) {
            state.invalid = true;
            return state;
        }
        const bool shown = shownInWindow(*o.control);
        // A control that shows but lies under another is offscreen, not invisible; one that is
        // hidden is never reported as offscreen.
        state.invisible = !shown;
        state.offscreen = shown && o.owner->view().covered(w);
        state.disabled = !w->isEnabled();
        state.focusable = w->focusPolicy() != Qt::NoFocus;
        state.focused = w->hasFocus();
        // A button that stays pressed is checkable and reports its pressed state as both checked
        // and pressed.
        if (o.control->kind() == ui::ControlKind::Button) {
            const auto& button = static_cast<const ui::Button&>(*o.control);
            if (button.staysPressed()) {
                state.checkable = true;
                state.checked = button.pressed();
                state.pressed = button.pressed();
            }
            // A choice is checked while it is the one chosen: Orca says "selected" of a radio
            // button that is checked, and nothing of a push button's state.
            if (const ui::Choice* choice = o.owner->choiceOf(button)) {
                // For a choice, checked follows whether it is chosen and overrides the button's
                // pressed state.
                state.checkable = true;
                state.checked = choice->chosen();
            }
        }
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
        const Owned o = owned();
        if (o.owner == nullptr) {
            return found;
        }
        // The match is a set of flags, so one call can gather both directions: the label of this
        // control, and every control this label captions.
        for (const ui::Caption& caption : o.owner->roles().captions) {
            if (caption.control == o.control && (match & QAccessible::Label)) {
                if (QWidget* label = o.owner->view().widgetFor(*caption.label)) {
                    found.append(
                        {QAccessible::queryAccessibleInterface(label), QAccessible::Label});
                }
            }
            if (caption.label == o.control && (match & QAccessible::Labelled)) {
                if (QWidget* captioned = o.owner->view().widgetFor(*caption.control)) {
                    found.append(
                        {QAccessible::queryAccessibleInterface(captioned), QAccessible::Labelled});
                }
            }
        }
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        const Owned o = owned();
        if (o.owner == nullptr) {
            return nullptr;
        }
        const ui::ControlKind kind = o.control->kind();
        // The value interface is given only to track bars and progress bars, the only kinds
        // valueOf can read.
        if (t == QAccessible::ValueInterface &&
            (kind == ui::ControlKind::TrackBar || kind == ui::ControlKind::ProgressBar)) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        // isGrid rather than showsTable, so the grid offers a table interface also while it shows
        // a page, matching its role.
        if (t == QAccessible::TableInterface && isGrid()) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        // Only buttons and combo boxes answer an action; every other control has none.
        if (t == QAccessible::ActionInterface && !actionNames().isEmpty()) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    // Buttons are pressed and the language box opened as a click would; what the mouse could
    // not click at this moment is refused. The grid's cells are pressed, not the grid.
    QStringList actionNames() const override {
        const Owned o = owned();
        if (o.owner == nullptr) {
            return {};
        }
        switch (o.control->kind()) {
            case ui::ControlKind::Button:
                return {QAccessibleActionInterface::pressAction()};
            case ui::ControlKind::ComboBox:
                return {QAccessibleActionInterface::showMenuAction()};
            default:
                return {};
        }
    }
    void doAction(const QString& action) override {
        // An action is carried out only while the view says the widget is reachable, so a screen
        // reader cannot press what the mouse could not.
        if (!actionNames().contains(action) || !reachable()) {
            return;
        }
        // The click and the popup go through the widget's own input, as a mouse press would.
        if (auto* button = qobject_cast<QPushButton*>(widget())) {
            button->click();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget())) {
            combo->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A track bar's value and a progress bar's, in the control's own units.
    QVariant currentValue() const override {
        return valueOf(&ui::TrackBar::value, &ui::ProgressBar::value);
    }
    // Moves the slider, as a drag would, which sets the track bar.
    void setCurrentValue(const QVariant& value) override {
        // The requested value is multiplied by 100 and rounded before it reaches the slider: 1.237
        // becomes 124. Any widget other than a QSlider ignores the request.
        auto* slider = qobject_cast<QSlider*>(widget());
        if (slider == nullptr || !reachable()) {
            return;
        }
        slider->setValue(static_cast<int>(std::lround(value.toDouble() * 100.0)));
    }
    QVariant maximumValue() const override {
        return valueOf(&ui::TrackBar::maximum, &ui::ProgressBar::maximum);
    }
    QVariant minimumValue() const override {
        return valueOf(&ui::TrackBar::minimum, &ui::ProgressBar::minimum);
    }
    // The smallest step is 1.0 whatever the control's range.
    QVariant minimumStepSize() const override { return 1.0; }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The table has no selection, headings or caption, and gives no model changes; every selection
    // request is refused.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    using QAccessibleWidget::widget;

  private:
    bool reachable() const {
        const Owned o = owned();
        return o.owner != nullptr && o.owner->view().reachable(widget());
    }
    // The two member pointers name the getter used for each kind, so one method serves the
    // current, maximum and minimum values; any other kind gives an empty QVariant.
    QVariant valueOf(double (ui::TrackBar::*trackBar)() const,
                     double (ui::ProgressBar::*progressBar)() const) const {
        const Owned o = owned();
        if (o.owner == nullptr) {
            return QVariant();
        }
        if (o.control->kind() == ui::ControlKind::TrackBar) {
            return (static_cast<const ui::TrackBar&>(*o.control).*trackBar)();
        }
        if (o.control->kind() == ui::ControlKind::ProgressBar) {
            return (static_cast<const ui::ProgressBar&>(*o.control).*progressBar)();
        }
        return QVariant();
    }
    // Both are zero unless the grid shows a table, which keeps childCount, cellAt and the table
    // interface empty while a page is shown.
    int columns() const { return showsTable() ? owned().owner->keyboard().grid.columns : 0; }
    int rows() const { return showsTable() ? owned().owner->keyboard().grid.rows : 0; }

    // One cell id per slot, row by row, zero until cellAt first registers the cell; mutable
    // because the const cellAt fills it.
    mutable std::array<QAccessible::Id, 90> cells_{};
};

// One cell of the grid's table: its number (or the board's) as its name, its state on the
// board as its description; pressed at its centre, as Enter presses the focus cell.
class CellInterface : public QAccessibleInterface,
                      public QAccessibleTableCellInterface,
                      public QAccessibleActionInterface {
  public:
    CellInterface(ControlInterface& grid, GridCell cell) : grid_(grid), cell_(cell) {}

    // A cell turns invalid once the grid shows a page or its window goes away, so a screen reader
    // drops cells it kept from the table.
    bool isValid() const override { return grid_.isValid() && grid_.showsTable(); }
    // A cell has no QObject of its own; Qt knows it only by the id cellAt registered.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_.window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return &grid_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The name and description come from the roles at each question, so the same cell object
    // serves every new board without being made again.
    QString text(QAccessible::Text t) const override {
        FormAccessibility* owner = grid_.owned().owner;
        if (owner == nullptr) {
            return QString();
        }
        if (t == QAccessible::Name) {
            return owner->roles().cellText(cell_.column, cell_.row);
        }
        if (t == QAccessible::Description) {
            return owner->roles().cellState(cell_.column, cell_.row);
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The cell's frame is relative to the grid; shifting it by the grid widget's top-left in the
    // scene and then mapping it to the screen gives the cell's place.
    QRect rect() const override {
        FormAccessibility* owner = grid_.owned().owner;
        if (owner == nullptr) {
            return QRect();
        }
        const QRectF frame = owner->keyboard().grid.frame(cell_.column, cell_.row);
        return owner->view().screenRect(
            frame.translated(QRectF(grid_.widget()->geometry()).topLeft()));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // The cell takes the grid's visibility and enabled state, and is focused only while the grid
    // has focus and the keyboard's focus cell is this one.
    QAccessible::State state() const override {
        const QAccessible::State grid = grid_.state();
        QAccessible::State state;
        state.invisible = grid.invisible;
        state.offscreen = grid.offscreen;
        state.disabled = grid.disabled;
        state.focusable = true;
        FormAccessibility* owner = grid_.owned().owner;
        state.focused = grid.focused && owner != nullptr && owner->keys().focusCell() == cell_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (t == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_.column - 1; }
    int rowIndex() const override { return cell_.row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return &grid_; }

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    // Pressed through the keyboard navigation, as Enter presses the focus cell, and only while the
    // grid could be clicked.
    void doAction(const QString& action) override {
        FormAccessibility* owner = grid_.owned().owner;
        if (action != QAccessibleActionInterface::pressAction() || owner == nullptr ||
            !owner->view().reachable(grid_.widget())) {
            return;
        }
        owner->keys().pressCell(cell_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    ControlInterface& grid_;
    GridCell cell_;
};

// Cells are made when first asked for and kept by position; an out-of-range row or column,
// including any while a page shows, gives nullptr. The const_cast lets the cell hold the grid it
// belongs to.
QAccessibleInterface* ControlInterface::cellAt(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= columns()) {
        return nullptr;
    }
    QAccessible::Id& id = cells_[static_cast<std::size_t>(row * columns() + column)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new CellInterface(const_cast<ControlInterface&>(*this), GridCell{column + 1, row + 1}));
    }
    return QAccessible::accessibleInterface(id);
}

// Matches the view itself, unlike ownerOf, which asks each view about one of its controls'
// widgets.
FormAccessibility* ownerOfView(const QWidget* view) {
    for (FormAccessibility* owner : windows()) {
        if (&owner->view() == view) {
            return owner;
        }
    }
    return nullptr;
}

// The window: its children are the controls a screen reader is offered.
class WindowInterface : public QAccessibleWidget {
  public:
    explicit WindowInterface(QWidget* view) : QAccessibleWidget(view, QAccessible::Window) {}

    // Every call walks offered() again, so the children follow what shows at that moment.
    int childCount() const override {
        FormAccessibility* owner = ownerOfView(widget());
        return owner != nullptr ? static_cast<int>(owner->offered().size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        FormAccessibility* owner = ownerOfView(widget());
        if (owner == nullptr) {
            return nullptr;
        }
        const std::vector<ui::Control*> offered = owner->offered();
        if (index < 0 || index >= static_cast<int>(offered.size())) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(
            owner->view().widgetFor(*offered[static_cast<std::size_t>(index)]));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        FormAccessibility* owner = ownerOfView(widget());
        if (owner == nullptr || child == nullptr) {
            return -1;
        }
        // A child whose object is not one of the offered controls gets -1.
        const ui::Control* control = owner->view().controlOf(child->object());
        const std::vector<ui::Control*> offered = owner->offered();
        const auto found = std::find(offered.begin(), offered.end(), control);
        return found == offered.end() ? -1 : static_cast<int>(found - offered.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        FormAccessibility* owner = ownerOfView(widget());
        if (owner == nullptr) {
            return nullptr;
        }
        const FormView& view = owner->view();
        // Turns the global point into viewport and then scene coordinates to find the widget
        // there; only an offered control counts as a hit, otherwise nullptr.
        const QPointF design = view.mapToScene(view.viewport()->mapFromGlobal(QPoint(x, y)));
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(view.widgetAt(design));
        return indexOfChild(found) >= 0 ? found : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        FormAccessibility* owner = ownerOfView(widget());
        QWidget* focused = owner != nullptr ? owner->view().focusedWidget() : nullptr;
        return focused != nullptr ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    }
};

// Tried in this order: the application, an announcer, a widget marked as a control, then a form
// view. Anything else gets nullptr, which leaves the object to Qt's own accessible objects.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (object == qApp) {
        return new Application;
    }
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* announcer = dynamic_cast<Announcer*>(widget)) {
        return announcerInterface(announcer);
    }
    if (widget->property(kControlProperty).toBool()) {
        return new ControlInterface(widget);
    }
    if (dynamic_cast<FormView*>(widget) != nullptr) {
        return new WindowInterface(widget);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    // The static is set up once, so the factory is installed a single time however often this is
    // called.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

void addAccessibleWindow(FormAccessibility* window) {
    windows().push_back(window);
}

void removeAccessibleWindow(FormAccessibility* window) {
    // Removes every entry for the window.
    std::erase(windows(), window);
}

QAccessibleInterface* controlInterfaceOf(QWidget* widget) {
    // Null when the widget's accessible object is not a control's.
    return dynamic_cast<ControlInterface*>(QAccessible::queryAccessibleInterface(widget));
}

}  // namespace widgets
