// The story's snapshot slots as the window offers them: which story and data
// folder they belong to, saving and loading with the player told how it went,
// and the save and load screen (screen/slot_screen.h). It owns that state;
// the window lends it the story, its dialogs' wait and a few of its own
// doings (WindowPart) and keeps nothing of the slots itself.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "engine/story.h"
#include "progress/read_messages.h"
#include "progress/snapshot_file.h"

class QWidget;

namespace zantera {

class ModalWaits;

class GameSlots {
public:
    // What the slots need of the window.
    struct WindowPart {
        QWidget* owner = nullptr;  // the screen and the boxes open over it
        std::function<void(const QString&)> notify;
        std::function<void(const QString&)> showError;
        // The window's own state after a load (its menu, its pointer).
        std::function<void()> loaded;
        // The record of read messages the window keeps, which a saves
        // file's joins (null before the story is known).
        std::function<ReadMessages*()> readMessages;
    };
    GameSlots(Story& story, ModalWaits& waits, WindowPart window);

    // The story the slots belong to and the folder they lie in.
    void SetStoryData(const std::string& storyId, const std::string& dataDirectory);
    const std::string& Folder() const { return folder_; }
    const std::string& StoryId() const { return storyId_; }

    // Saves a snapshot at a click or choice wait; loads one (also from the
    // title screen). Errors and warnings are shown in a box; false when
    // nothing was saved or loaded.
    bool Save(int slot);
    bool Load(int slot);
    // Whether a slot holds a file at all (the quick slot's "nothing yet").
    bool Present(int slot) const;
    // Slots 1 to 10 as the screen shows them.
    std::vector<SlotSummary> Summaries() const;
    // The save or load screen, then what was picked in it; the caller holds
    // the story still meanwhile. Saving into a filled slot asks first; "No"
    // goes back to the screen and keeps the old save.
    void ShowScreen(bool saving);

    // The saves file (progress/saves_file.h): every save of the story into
    // one file at path, or all of one file at path into the story's data
    // folder, asking first when it would replace filled slots. Told to the
    // player as the other slot doings are; false when nothing was written.
    bool WriteSavesFile(const QString& path);
    bool LoadSavesFile(const QString& path);
    // The story's content id: how the page and a story's archive know it.
    std::string ContentId() const;

private:
    bool AskSaveOver(int slot);
    bool AskReplace(const std::vector<int>& filled, bool progress);
    // The file dialog for a saves file; empty when none was chosen.
    QString AskSavesFilePath(bool writing);

    Story& story_;
    ModalWaits& waits_;
    WindowPart window_;
    std::string storyId_;
    std::string folder_;
};

}  // namespace zantera
