// The window's side of the screen reader: which controls it is offered and by what names, and
// what it is told of changes (news, spoken keys, choices chosen, the grid's cells and focus cell).
#include "ui/widgets/Accessibility.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPointer>

#include "ui/widgets/AccessibleInterfaces.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/ControlBindings.h"
#include "ui/widgets/FormView.h"
#include "ui/widgets/KeyboardNavigation.h"

namespace widgets {

FormAccessibility::FormAccessibility(FormView& view, KeyboardNavigation& keys,
                                     ui::KeyboardRoles keyboard, ui::AccessibleRoles roles)
    : QObject(&view),
      view_(view),
      keys_(keys),
      keyboard_(std::move(keyboard)),
      roles_(std::move(roles)),
      toldPictures_(roles_.pictures.size()) {
    installAccessibility();
    for (Announcer*& announcer : announcers_) {
        announcer = new Announcer(&view);
    }
    addAccessibleWindow(this);
    view_.onSynced = [self = QPointer<FormAccessibility>(this)] {
        if (self != nullptr) {
            self->tellChanges();
        }
    };
    // The widgets go before this object, a child of the window: from then on they have no owner
    // for a screen reader that asks about them.
    view_.onDestroying = [this] {
        removeAccessibleWindow(this);
        // The grid outlives the window's list of controls, which the filter must not look into.
        if (grid_ != nullptr) {
            grid_->removeEventFilter(this);
        }
    };
    keys_.onFocusCellMoved = [self = QPointer<FormAccessibility>(this)] {
        if (self != nullptr) {
            self->tellFocusCell();
        }
    };
    grid_ = gridWidget();
    grid_->installEventFilter(this);
    if (!roles_.spokenKeys.empty()) {
        // After the keyboard's own filter, so that this one sees a key first.
        view_.installEventFilter(this);
    }
}

bool FormAccessibility::spokenKey(const QKeyEvent& key) {
    const auto found =
        std::find_if(roles_.spokenKeys.begin(), roles_.spokenKeys.end(),
                     [&key](const ui::SpokenKey& spoken) { return spoken.key == key.key(); });
    if (found == roles_.spokenKeys.end()) {
        return false;
    }
    // A held key says it once.
    if (!key.isAutoRepeat() && listening()) {
        if (QString text = found->text(); !text.isEmpty()) {
            queueNews({std::move(text)});
        }
    }
    return true;
}

bool FormAccessibility::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::KeyPress) {
        return spokenKey(*static_cast<const QKeyEvent*>(event));
    }
    if (watched == grid_ && event->type() == QEvent::FocusIn && listening()) {
        // After Qt has told of the grid's own focus.
        QMetaObject::invokeMethod(
            this, [this] { tellFocusCell(); }, Qt::QueuedConnection);
    }
    return false;
}

FormAccessibility::~FormAccessibility() {
    removeAccessibleWindow(this);
}

QWidget* FormAccessibility::gridWidget() const {
    return view_.widgetFor(*keyboard_.grid.viewer);
}

std::vector<ui::Control*> FormAccessibility::offered() const {
    std::vector<ui::Control*> offered;
    for (ui::Control* control : keyboard_.focusOrder) {
        if (shownInWindow(*control)) {
            offered.push_back(control);
        }
    }
    for (ui::Control* control : view_.controls()) {
        if (std::find(keyboard_.focusOrder.begin(), keyboard_.focusOrder.end(), control) !=
                keyboard_.focusOrder.end() ||
            !shownInWindow(*control)) {
            continue;
        }
        const bool tells = control->kind() == ui::ControlKind::ProgressBar ||
                           control->kind() == ui::ControlKind::TrackBar ||
                           control->kind() == ui::ControlKind::Button ||
                           control->kind() == ui::ControlKind::ComboBox ||
                           ((control->kind() == ui::ControlKind::Label ||
                             control->kind() == ui::ControlKind::ImageViewer) &&
                            !nameOf(*control).isEmpty());
        if (tells) {
            offered.push_back(control);
        }
    }
    return offered;
}

QString FormAccessibility::nameOf(const ui::Control& control) const {
    for (const ui::Naming& naming : roles_.names) {
        if (naming.control == &control) {
            return naming.name();
        }
    }
    for (const ui::Caption& caption : roles_.captions) {
        if (caption.control == &control) {
            return caption.label->text();
        }
    }
    for (const ui::PictureReading& picture : roles_.pictures) {
        if (picture.viewer == &control) {
            return picture.text();
        }
    }
    if (const auto* text = dynamic_cast<const ui::TextControl*>(&control)) {
        return text->text();
    }
    return QString();
}

QString FormAccessibility::seenText(const ui::Label& label) const {
    if (!shownInWindow(label)) {
        return QString();
    }
    // A label under another control is not seen.
    if (const QWidget* widget = view_.widgetFor(label);
        widget == nullptr || view_.covered(widget)) {
        return QString();
    }
    return label.text();
}

void FormAccessibility::announceNews() {
    QStringList news;
    toldNews_.resize(roles_.news.size());
    toldLabels_.resize(roles_.news.size());
    for (std::size_t i = 0; i < roles_.news.size(); ++i) {
        const ui::News& item = roles_.news[i];
        QString text;
        if (item.label != nullptr) {
            text = seenText(*item.label);
            if (text == toldLabels_[i]) {
                continue;
            }
            toldLabels_[i] = text;
        } else {
            const long long version = item.version();
            if (version == toldNews_[i]) {
                continue;
            }
            toldNews_[i] = version;
            text = item.text();
        }
        if (newsPrimed_ && !text.isEmpty()) {
            news.append(text);
        }
    }
    // A help page is read when it shows.
    if (QString page = roles_.page().join(QLatin1Char(' ')); page != toldNewsPage_) {
        toldNewsPage_ = page;
        if (newsPrimed_ && !page.isEmpty()) {
            news.append(page);
        }
    }
    // What shows when the screen reader begins to listen is read with the focus, not told.
    newsPrimed_ = true;
    if (news.isEmpty()) {
        return;
    }
    queueNews(news);
}

void FormAccessibility::queueNews(const QStringList& news) {
    // Told after the event's own changes of focus: Orca speaks the newest thing over the one
    // before, and the news must not be cut short by the name of the control the focus went to.
    const bool waiting = !pendingNews_.isEmpty();
    pendingNews_.append(news);
    if (!waiting) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QString text = pendingNews_.join(QStringLiteral(". "));
                pendingNews_.clear();
                announcers_[nextAnnouncer_]->announce(text, tell);
                nextAnnouncer_ = (nextAnnouncer_ + 1) % kAnnouncers;
            },
            Qt::QueuedConnection);
    }
}

void FormAccessibility::tellOf(QObject* object, QAccessible::Event change) {
    QAccessibleEvent event(object, change);
    tell(&event);
}

void FormAccessibility::tellOf(QAccessibleInterface* about, QAccessible::Event change) {
    QAccessibleEvent event(about, change);
    tell(&event);
}

void FormAccessibility::tellChanges() {
    if (!listening()) {
        return;
    }
    announceNews();
    // A change of the window's children, or of the grid's cells, is not told: Qt 6's AT-SPI
    // bridge sends a reorder as one children-changed signal per child with a string where the
    // child's reference belongs, which every AT-SPI client drops as malformed ("invalid signature
    // siis(so)"). A screen reader asks for the children when it needs them: the grid manages its
    // descendants, so nothing of them is cached.
    tellChosen();
    QWidget* grid = gridWidget();
    for (std::size_t i = 0; i < roles_.pictures.size(); ++i) {
        const ui::PictureReading& picture = roles_.pictures[i];
        QString text = shownInWindow(*picture.viewer) ? picture.text() : QString();
        if (text != toldPictures_[i]) {
            toldPictures_[i] = std::move(text);
            if (QWidget* viewer = view_.widgetFor(*picture.viewer)) {
                tellOf(viewer, QAccessible::NameChanged);
            }
        }
    }
    // The grid's page, or its cells: a new page, or a table in place of a page, is told as new
    // children; a cell that changed (a new board, a cell chosen or found) as its own change.
    QString page = roles_.page().join(QLatin1Char('\n'));
    std::vector<QString> cells;
    if (page.isEmpty()) {
        for (int row = 1; row <= keyboard_.grid.rows; ++row) {
            for (int column = 1; column <= keyboard_.grid.columns; ++column) {
                cells.push_back(roles_.cellText(column, row) + QLatin1Char('\n') +
                                roles_.cellState(column, row));
            }
        }
    }
    std::vector<std::size_t> changed;
    if (cells.size() == toldCells_.size()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] != toldCells_[i]) {
                changed.push_back(i);
            }
        }
    }
    // A whole new table (a new board, the statistics in place of the answers) is told as one
    // change: Orca drops every event beyond a hundred waiting, the news among them.
    constexpr std::size_t kCellsToldOneByOne = 12;
    if (page != toldPage_ || cells.size() != toldCells_.size() ||
        changed.size() > kCellsToldOneByOne) {
        tellOf(grid, QAccessible::NameChanged);
    } else if (QAccessibleInterface* table = controlInterfaceOf(grid)) {
        for (const std::size_t i : changed) {
            QAccessibleInterface* cell = table->child(static_cast<int>(i));
            tellOf(cell, QAccessible::NameChanged);
            tellOf(cell, QAccessible::DescriptionChanged);
        }
    }
    toldPage_ = std::move(page);
    toldCells_ = std::move(cells);
}

const ui::Choice* FormAccessibility::choiceOf(const ui::Control& control) const {
    const auto found =
        std::find_if(roles_.choices.begin(), roles_.choices.end(),
                     [&control](const ui::Choice& choice) { return choice.button == &control; });
    return found != roles_.choices.end() ? &*found : nullptr;
}

bool FormAccessibility::isChoice(const ui::Control& control) const {
    return choiceOf(control) != nullptr;
}

void FormAccessibility::tellChosen() {
    toldChosen_.resize(roles_.choices.size());
    for (std::size_t i = 0; i < roles_.choices.size(); ++i) {
        const bool chosen = roles_.choices[i].chosen();
        if (chosen == toldChosen_[i]) {
            continue;
        }
        toldChosen_[i] = chosen;
        if (QWidget* widget = view_.widgetFor(*roles_.choices[i].button)) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(widget, changed);
            tell(&event);
        }
    }
}

void FormAccessibility::tellFocusCell() {
    QWidget* grid = gridWidget();
    if (!listening() || !grid->hasFocus()) {
        return;
    }
    if (QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(grid)->focusChild()) {
        tellOf(cell, QAccessible::Focus);
    }
}

}  // namespace widgets
