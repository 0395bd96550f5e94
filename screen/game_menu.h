// The game menu's entries during play: save, load, quick save, quick load,
// the earlier messages, skipping, auto mode, the settings, the key list and
// return to title, each showing its key from the key list (if it has one;
// screen/game_keys.h) and doing what the key does. They
// lie above Exit and show only while a game is on; Start and Continue stay
// the story's, and the menu bar's one entry stays as it is.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "screen/game_keys.h"

class QAction;
class QMenu;

namespace zantera {

class GameMenu : public QObject {
public:
    // The entries go into menu before `before`. run does what a key does;
    // playing tells whether a game is on; ticked whether a mode (skipping,
    // auto) is on now, for its entry's tick.
    GameMenu(QMenu* menu, QAction* before, std::function<void(KeyAction)> run, std::function<bool()> playing,
             std::function<bool(KeyAction)> ticked);

    // The entry for an action, if the menu has one.
    QAction* Entry(KeyAction action) const;
    // Shows or hides the entries for the game's state now (also done each
    // time the menu opens).
    void Refresh();

private:
    struct Item {
        KeyAction action;
        QAction* entry;
    };
    std::vector<Item> items_;
    QAction* separator_ = nullptr;
    std::function<bool()> playing_;
    std::function<bool(KeyAction)> ticked_;
};

}  // namespace zantera
