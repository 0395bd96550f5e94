/*
 * Builds the game's entries into a menu from a fixed table, placing them and then a separator
 * before a given action. Each entry's text carries its keys, and triggering an entry calls run
 * with that entry's action. Refresh shows the entries and the separator only while playing_
 * answers true, and sets the tick of the two checkable entries from ticked_. The object is
 * parented to the menu, so it lives as long as the menu does.
 */
#include "screen/game_menu.h"

#include <QAction>
#include <QMenu>

#include "screen/player_language.h"

namespace zantera {

namespace {

// The keys of an action as the key list writes them.
QString KeysOf(KeyAction action) {
    // Gives the keys of the first row that lists the action in either place, in the player's
    // language. When no row lists it, as for ReturnToTitle, the text is empty and the entry gets
    // no key column.
    for (const KeyListRow& row : KeyList()) {
        if (row.actions[0] == action || row.actions[1] == action) return PlayerText(row.keys);
    }
    return {};
}

struct EntryText {
    KeyAction action;
    const char* text;
    const char* keys;  // when the row of the key list names more than this entry's key
};

}  // namespace

GameMenu::GameMenu(QMenu* menu, QAction* before, std::function<void(KeyAction)> run, std::function<bool()> playing,
                   std::function<bool(KeyAction)> ticked)
    : QObject(menu), playing_(std::move(playing)), ticked_(std::move(ticked)) {
    static constexpr EntryText kEntries[] = {
        {KeyAction::SaveSlots, QT_TRANSLATE_NOOP("zantera", "Save..."), nullptr},
        {KeyAction::LoadSlots, QT_TRANSLATE_NOOP("zantera", "Load..."), nullptr},
        {KeyAction::QuickSave, QT_TRANSLATE_NOOP("zantera", "Quick save"), "F6"},
        {KeyAction::QuickLoad, QT_TRANSLATE_NOOP("zantera", "Quick load"), "F7"},
        {KeyAction::HistoryBack, QT_TRANSLATE_NOOP("zantera", "Earlier messages"), "Page Up"},
        {KeyAction::ToggleSkip, QT_TRANSLATE_NOOP("zantera", "Skip read messages"), "Tab"},
        {KeyAction::ToggleAuto, QT_TRANSLATE_NOOP("zantera", "Auto mode"), nullptr},
        {KeyAction::ShowSettings, QT_TRANSLATE_NOOP("zantera", "Settings..."), nullptr},
        {KeyAction::ShowKeys, QT_TRANSLATE_NOOP("zantera", "Keys"), nullptr},
        {KeyAction::ReturnToTitle, QT_TRANSLATE_NOOP("zantera", "Return to title..."), nullptr},
    };
    for (const EntryText& e : kEntries) {
        // The text after the tab is drawn in the menu's key column.
        const QString keys = e.keys ? QString::fromLatin1(e.keys) : KeysOf(e.action);
        // For example, Save... with its row's keys becomes Save..., a tab, then F5, Ctrl+S. Quick
        // save takes F6 from its own table field, because its key-list row reads F6, F7.
        QAction* entry =
            new QAction(keys.isEmpty() ? PlayerText(e.text) : PlayerText(e.text) + QLatin1Char('\t') + keys, menu);
        if (e.action == KeyAction::ToggleSkip || e.action == KeyAction::ToggleAuto) entry->setCheckable(true);
        const KeyAction action = e.action;
        connect(entry, &QAction::triggered, this, [run, action] { run(action); });
        menu->insertAction(before, entry);
        items_.push_back({action, entry});
    }
    separator_ = menu->insertSeparator(before);
    // Refresh runs again each time the menu opens, so visibility and ticks follow the play without
    // the caller asking.
    connect(menu, &QMenu::aboutToShow, this, [this] { Refresh(); });
    Refresh();
}

// Returns the entry made for the action, or nullptr for an action not in the table.
QAction* GameMenu::Entry(KeyAction action) const {
    for (const Item& item : items_) {
        if (item.action == action) return item.entry;
    }
    return nullptr;
}

void GameMenu::Refresh() {
    const bool on = playing_();
    for (const Item& item : items_) {
        item.entry->setVisible(on);
        if (item.entry->isCheckable()) item.entry->setChecked(ticked_(item.action));
    }
    separator_->setVisible(on);
}

}  // namespace zantera
