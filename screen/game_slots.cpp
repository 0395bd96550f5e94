/*
 * Saves and loads snapshot slots for the window, tells the player how each went, and runs the save
 * and load screen and the saves-file import and export. SetStoryData comes first: every slot call
 * passes storyId_ and folder_ on to the slot functions. Save, Load and the saves-file methods
 * catch each std::exception, show it through WindowPart and return false. Every box and dialog
 * opened here runs through ModalWaits, and after each one Closing() is checked so nothing more is
 * done once the window is closing. ShowScreen loops, reopening a fresh screen after a saves-file
 * round or a refused overwrite.
 */
#include "screen/game_slots.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <optional>

#include "base/file_limits.h"
#include "base/plain_file.h"
#include "base/story_files.h"
#include "engine/slot_load.h"
#include "progress/progress_file.h"
#include "progress/saves_file.h"
#include "progress/story_id.h"
#include "resources/assets.h"
#include "screen/error_box.h"
#include "screen/modal_waits.h"
#include "screen/player_language.h"
#include "screen/shown_text.h"
#include "screen/slot_screen.h"

namespace zantera {

namespace {

// Two names for messages and kMaxSavesFileBytes, handed to PlainFile when LoadSavesFile reads an
// imported file.
constexpr FileRole kSavesFileRole{"the saves file", "a saves file", kMaxSavesFileBytes};

}  // namespace

GameSlots::GameSlots(Story& story, ModalWaits& waits, WindowPart window)
    : story_(story), waits_(waits), window_(std::move(window)) {}

// Only stores the two values; nothing is read or checked until a slot call uses them.
void GameSlots::SetStoryData(const std::string& storyId, const std::string& dataDirectory) {
    storyId_ = storyId;
    folder_ = dataDirectory;
}

bool GameSlots::Save(int slot) {
    try {
        // Any throw from capturing or writing lands in the catch below, so the player sees an
        // error box and gets false instead of an escaping exception.
        Snapshot snapshot = story_.CaptureSnapshot();
        snapshot.storyId = storyId_;
        snapshot.savedAt = QDateTime::currentSecsSinceEpoch();
        WriteSlot(folder_, slot, snapshot);
        // The quick slot has its own wording; any other slot shows its number, e.g. slot 3 gives
        // "Saved in slot 3".
        window_.notify(slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Quick saved"))
                                          : PlayerText(QT_TRANSLATE_NOOP("zantera", "Saved in slot %1")).arg(slot));
        return true;
    } catch (const std::exception& error) {
        window_.showError(ErrorText(error));
        return false;
    }
}

bool GameSlots::Load(int slot) {
    std::vector<std::string> warnings;
    try {
        // Read and checked whole first: a refused file changes nothing.
        warnings = zantera::LoadSlot(story_, folder_, slot, storyId_);
        // Reached only when LoadSlot returned without throwing, so the window refreshes its state
        // just for a load that took.
        window_.loaded();
    } catch (const StoryInterrupted&) {
        return false;
    } catch (const std::exception& error) {
        window_.showError(ErrorText(error));
        return false;
    }
    // Warnings come one box at a time after the load has taken; once the window starts closing the
    // rest are dropped, but the notice and true still follow.
    for (const std::string& warning : warnings) {
        if (waits_.Closing()) break;
        QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kGameTitle), DecodedText(warning), QMessageBox::Ok,
                        window_.owner);
        // Plain text, so a warning's wording is never read as markup.
        box.setTextFormat(Qt::PlainText);
        waits_.Run(box);
    }
    window_.notify(slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Quick loaded"))
                                      : PlayerText(QT_TRANSLATE_NOOP("zantera", "Loaded slot %1")).arg(slot));
    return true;
}

// Only the present flag of PeekSlot's summary is used.
bool GameSlots::Present(int slot) const { return PeekSlot(folder_, slot, storyId_).present; }

std::vector<SlotSummary> GameSlots::Summaries() const {
    std::vector<SlotSummary> summaries;
    // Slots 1 through kSlotCount in order, so index i of the result is slot i + 1.
    for (int slot = 1; slot <= kSlotCount; ++slot) summaries.push_back(PeekSlot(folder_, slot, storyId_));
    return summaries;
}

void GameSlots::ShowScreen(bool saving) {
    // The slot to put the cursor on when the screen comes back after a refused overwrite; empty on
    // the first showing.
    std::optional<int> current;
    for (;;) {
        // A new screen each round, built from fresh summaries, so a saves file just loaded or
        // written shows at once.
        SlotScreen screen(window_.owner, saving ? SlotScreen::Purpose::Save : SlotScreen::Purpose::Load, Summaries());
        if (current) screen.SetCurrentSlot(*current);
        waits_.Run(screen);
        if (waits_.Closing()) return;
        // A saves file, then the screen again with what it changed.
        if (screen.Asked() != SlotScreen::FileAsked::None) {
            const bool writing = screen.Asked() == SlotScreen::FileAsked::WriteSavesFile;
            const QString path = AskSavesFilePath(writing);
            if (waits_.Closing()) return;
            // An empty path means nothing was chosen; either way the loop returns to the screen.
            if (!path.isEmpty()) writing ? WriteSavesFile(path) : LoadSavesFile(path);
            if (waits_.Closing()) return;
            continue;
        }
        // Nothing picked ends the screen with nothing done.
        if (!screen.Picked()) return;
        const int slot = *screen.Picked();
        if (!saving) {
            Load(slot);
            return;
        }
        // A filled slot needs a Yes; on No the screen reopens with that slot current, e.g. picking
        // filled slot 4 and answering No shows the screen again at slot 4.
        if (Present(slot) && !AskSaveOver(slot)) {
            if (waits_.Closing()) return;
            current = slot;
            continue;
        }
        Save(slot);
        return;
    }
}

bool GameSlots::AskSaveOver(int slot) {
    QMessageBox question(QMessageBox::Question, QString::fromUtf16(kGameTitle),
                         PlayerText(QT_TRANSLATE_NOOP("zantera", "Slot %1 holds a save. Save over it?")).arg(slot),
                         QMessageBox::Yes | QMessageBox::No, window_.owner);
    // A second Enter by mistake keeps the old save.
    question.setDefaultButton(QMessageBox::No);
    // Yes counts only if the window is not closing by the time the box returns.
    return waits_.Run(question) == QMessageBox::Yes && !waits_.Closing();
}

std::string GameSlots::ContentId() const {
    // Throws when the first scenario file cannot be opened or read; every caller catches it.
    const std::string first = OpenStoryFile(std::string(kFirstScenario), kScenarioFileRole).ReadAll();
    return ContentStoryId(StoryIdName(storyId_), first);
}

QString GameSlots::AskSavesFilePath(bool writing) {
    QString suggested = QDir::homePath();
    if (writing) {
        try {
            // The suggested file name comes from the content id; when that throws, the dialog just
            // opens at the home folder.
            suggested += QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(SavesFileName(ContentId())));
        } catch (const std::exception&) {
            // The story's first file is gone: the writing says so.
        }
    }
    QFileDialog dialog(window_.owner,
                       writing ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Write a saves file"))
                               : PlayerText(QT_TRANSLATE_NOOP("zantera", "Load a saves file")),
                       suggested, PlayerText(QT_TRANSLATE_NOOP("zantera", "Saves files (*.tar)")));
    // The game's own dialog: it runs in the game's modal wait, as every box
    // of the game does.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(writing ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(writing ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // In save mode a typed name without a suffix gets .tar.
    if (writing) dialog.setDefaultSuffix(QStringLiteral("tar"));
    // Cancel, a closing window or an empty selection all give an empty string, which ShowScreen
    // treats as nothing chosen.
    if (waits_.Run(dialog) != QDialog::Accepted || waits_.Closing() || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool GameSlots::WriteSavesFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    try {
        // The whole file is built in memory first: its count of saves, its bytes and what could
        // not go in.
        const SavesToWrite saves = zantera::WriteSavesFile(folder_, story_.Progress(), storyId_, ContentId(),
                                                           QDateTime::currentSecsSinceEpoch());
        if (saves.files == 0) {
            // Nothing went wrong: there is nothing to write yet.
            window_.notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "There are no saves yet")));
            return false;
        }
        // Written whole or not at all: an earlier file of that name stays
        // as it was when writing fails.
        QSaveFile file(path);
        // A short write counts as failure, as does a failed open or commit; the message takes the
        // QSaveFile's own error string.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(saves.bytes.data(), static_cast<qint64>(saves.bytes.size())) !=
                static_cast<qint64>(saves.bytes.size()) ||
            !file.commit()) {
            window_.showError(PlayerText(QT_TRANSLATE_NOOP("zantera", "Cannot write the saves file '%1': %2"))
                                  .arg(path, file.errorString()));
            return false;
        }
        // Saves left out do not stop the write: the file is kept, the player sees them one per
        // line, and success is still notified.
        if (!saves.leftOut.empty()) {
            QStringList problems;
            for (const std::string& problem : saves.leftOut) problems << DecodedText(problem);
            window_.showError(PlayerText(QT_TRANSLATE_NOOP("zantera", "Left out of the saves file: %1"))
                                  .arg(problems.join(QLatin1Char('\n'))));
        }
    } catch (const std::exception& error) {
        window_.showError(PlayerText(QT_TRANSLATE_NOOP("zantera", "Cannot write the saves file '%1': %2"))
                              .arg(path, ErrorText(error)));
        return false;
    }
    window_.notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "Wrote the saves file '%1'")).arg(name));
    return true;
}

bool GameSlots::LoadSavesFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&](const QString& why) {
        window_.showError(
            PlayerText(QT_TRANSLATE_NOOP("zantera", "The saves file '%1' cannot be loaded: %2")).arg(name, why));
        return false;
    };
    SavesFile saves;
    try {
        // The path goes to PlainFile in the file system's encoding; a failed read or a file
        // refused by ReadSavesFile's checks against this story's id and content id ends here,
        // before anything is replaced.
        PlainFile file(QFile::encodeName(path).toStdString(), kSavesFileRole);
        saves = ReadSavesFile(file.ReadAll(), storyId_, ContentId());
    } catch (const std::exception& error) {
        return refuse(ErrorText(error));
    }
    // The slots the file would overwrite, so the player can be asked first.
    const std::vector<int> filled = SlotsItWouldReplace(saves, folder_);
    bool progressThere = false;
    try {
        // Progress counts as there only when the file carries a next point and the story already
        // has one saved.
        progressThere = saves.next && SavedNext(story_.Progress()).has_value();
    } catch (const std::exception&) {
        // A progress file that cannot be read is replaced all the same.
        progressThere = true;
    }
    // The question is skipped when nothing would be replaced; a No returns false with no box.
    if ((!filled.empty() || progressThere) && !AskReplace(filled, progressThere)) return false;
    try {
        // The window's record of read messages is used when it gives one; otherwise a record for
        // the data folder is made just for this call and dropped after.
        ReadMessages* read = window_.readMessages ? window_.readMessages() : nullptr;
        std::optional<ReadMessages> own;
        if (!read) read = &own.emplace(folder_);
        TakeSavesFile(saves, folder_, story_.Progress(), storyId_, *read);
    } catch (const std::exception& error) {
        window_.showError(ErrorText(error));
        return false;
    }
    window_.notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "Loaded the saves file '%1'")).arg(name));
    return true;
}

bool GameSlots::AskReplace(const std::vector<int>& filled, bool progress) {
    QStringList what;
    for (const int slot : filled) {
        // Builds a list such as "the quick slot, slot 2, where Continue begins", with the joiner
        // itself translated.
        what << (slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "the quick slot"))
                                    : PlayerText(QT_TRANSLATE_NOOP("zantera", "slot %1")).arg(slot));
    }
    if (progress) what << PlayerText(QT_TRANSLATE_NOOP("zantera", "where Continue begins"));
    QMessageBox question(
        QMessageBox::Question, QString::fromUtf16(kGameTitle),
        PlayerText(QT_TRANSLATE_NOOP("zantera", "The saves file replaces what is saved now in: %1. Replace it?"))
            .arg(what.join(PlayerText(QT_TRANSLATE_NOOP("zantera", ", ")))),
        QMessageBox::Yes | QMessageBox::No, window_.owner);
    // No is the default, as when saving over a slot.
    question.setDefaultButton(QMessageBox::No);
    return waits_.Run(question) == QMessageBox::Yes && !waits_.Closing();
}

}  // namespace zantera
