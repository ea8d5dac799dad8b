/*
 * Keeps one table, for the whole process, that maps Device-menu item names to handlers, plus a
 * list of unit-state resets; both are filled by namespace-scope Registration objects before main
 * runs. A set-up registration shares one Opener among its items, and each item's handler opens or
 * shows the form and then applies that item's ItemSetup. connectRegistered wires a QAction to the
 * handler of its name. openerOf, registeredItems and registered answer checks by name, and
 * resetUnitState runs the resets in the order they were registered.
 */
#include "i2c/core/menu_registry.h"

#include "i2c/core/device_menu.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

#include <map>
#include <memory>

namespace device_menu {

namespace {

struct Handler {
    std::shared_ptr<const Opener> opener; // null for an item with its own handler
    std::function<void(QAction*)> run;
};

// Registrations run during static initialisation: the tables live in
// functions so that they exist before the first one.
std::map<QString, Handler>& handlers() {
    // A function-local static is built on first call, so a Registration in any unit can fill it
    // whatever the order of static initialisation.
    static std::map<QString, Handler> table;
    return table;
}

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

void apply(TPanelForm* form, const ItemSetup& s) {
    if (s.caption) form->setWindowTitle(QString::fromUtf8(s.caption));
    for (const char* name : s.hide)
        if (auto* w = form->findChild<QWidget*>(QLatin1String(name))) w->hide();
    // Runs on every opening of an item while the main window exists, whether the form is new or
    // shown again.
    if (PanelHost* host = panelHost()) host->EnableMenus();
    // An empty address list leaves cmbAddress as the form built it; a non-empty one replaces all
    // its entries.
    if (!s.addresses.isEmpty())
        if (auto* list = form->findChild<QComboBox*>(QStringLiteral("cmbAddress"))) {
            list->clear();
            list->addItems(s.addresses);
        }
    for (const ListChoice& c : s.select)
        if (auto* list = form->findChild<QComboBox*>(QLatin1String(c.list)))
            list->setCurrentIndex(c.index);
    // Writes the item's address into the unit's own variable, so two items that open the same form
    // can give it different addresses.
    if (s.addressByte) *s.addressByte = s.address;
    if (s.textControl) {
        const QString text = QString::fromUtf8(s.text);
        // A QLabel of that name is tried first; if there is neither a label nor a line edit, the
        // text is dropped.
        if (auto* label = form->findChild<QLabel*>(QLatin1String(s.textControl)))
            label->setText(text);
        else if (auto* edit = form->findChild<QLineEdit*>(QLatin1String(s.textControl)))
            edit->setText(text);
    }
}

void addReset(std::function<void()> reset) {
    // An empty reset is not stored, so resetUnitState never calls an empty function.
    if (reset) resets().push_back(std::move(reset));
}

} // namespace

Registration::Registration(Opener opener, std::vector<ItemSetup> items,
                           std::function<void()> resetUnit) {
    // One Opener is shared by every item of this registration and by their closures, so the
    // pointer openerOf returns stays valid for the whole run.
    auto shared = std::make_shared<const Opener>(std::move(opener));
    for (ItemSetup& s : items) {
        const QString name = QString::fromUtf8(s.item);
        // A name registered twice keeps only the later handler.
        handlers()[name] = Handler{shared, [shared, setup = std::move(s)](QAction*) {
                                       // When open gives null, no set-up is applied.
                                       if (TPanelForm* form = shared->open()) apply(form, setup);
                                   }};
    }
    addReset(std::move(resetUnit));
}

Registration::Registration(std::vector<const char*> items, std::function<void(QAction*)> handler,
                           std::function<void()> resetUnit) {
    for (const char* item : items)
        handlers()[QString::fromUtf8(item)] = Handler{nullptr, handler};
    addReset(std::move(resetUnit));
}

QWidget* panelArea() {
    PanelHost* host = panelHost();
    return host ? host->panelArea() : nullptr;
}

const Opener* openerOf(const QString& item) {
    const auto it = handlers().find(item);
    // Null both for an unknown item and for one registered with its own handler.
    return it == handlers().end() ? nullptr : it->second.opener.get();
}

void resetUnitState() {
    for (const auto& reset : resets())
        reset();
}

QStringList registeredItems() {
    QStringList items;
    for (const auto& [name, handler] : handlers())
        items << name;
    return items;
}

bool registered(const QString& item) {
    return handlers().count(item) != 0;
}

void connectRegistered(QAction* action, const QString& item) {
    const auto it = handlers().find(item);
    // An item nobody registered leaves the action unconnected, so clicking it does nothing.
    if (it == handlers().end()) return;
    // With the action as the context object, the connection ends when the action is destroyed; run
    // is captured by value, so a later change to the table does not alter this action.
    QObject::connect(action, &QAction::triggered, action,
                     [action, run = it->second.run] { run(action); });
}

} // namespace device_menu
