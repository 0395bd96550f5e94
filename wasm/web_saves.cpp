// The player's saves in the page: snapshot slots, the quick slot and the
// read messages, kept in the story's data folder of the page (an IDBFS
// folder the page commits to IndexedDB), in the desktop game's own formats
// (progress/snapshot_file.h, progress/read_messages.h), so that the files
// the page hands out load in the desktop game. The calls below are the
// page's (web/slots.js, web/keys.js); each answers in UTF-8.
#include <emscripten/emscripten.h>

#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/json_string.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "engine/slot_load.h"
#include "progress/read_messages.h"
#include "progress/snapshot_file.h"
#include "progress/story_id.h"
#include "wasm/web_sound.h"
#include "wasm/web_story.h"

namespace {

using zantera::JsonString;

std::string g_folder;
std::string g_storyId;
std::optional<zantera::ReadMessages> g_read;
// The slots as the screen last read them (zantera_web_slots).
std::vector<zantera::SlotSummary> g_summaries;
std::string g_answer;

std::string Utf8(const std::string& cp932) { return zantera::Cp932ToUtf8(cp932); }

const char* Answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

}  // namespace

namespace zantera::web {

void MarkRead(std::uint64_t digest, std::int32_t line) {
    if (g_read) g_read->Mark(digest, line);
}

}  // namespace zantera::web

extern "C" {

// The story's saves live in folder. The story is known by its content id
// (progress/story_id.h): name (the page's folder, as an archive NAME.zip of
// the story is named) and 12 hex digits of the digest of Sinario00.txt, as
// the desktop game knows it, so that its slots load there. Returns the id, or
// "" when the first scenario file cannot be read (the error in
// zantera_web_error's place: zantera_web_saves_error).
EMSCRIPTEN_KEEPALIVE const char* zantera_web_saves_open(const char* folder, const char* name) {
    try {
        const std::string first =
            zantera::OpenStoryFile(std::string(zantera::kFirstScenario), zantera::kScenarioFileRole).ReadAll();
        g_folder = folder;
        g_storyId = zantera::ContentStoryId(name, first);
        g_read.emplace(g_folder);
        return Answer(g_storyId);
    } catch (const std::exception& e) {
        return Answer("");
    }
}

// Saves the game as it stands into slot (0 the quick slot, 1 to 10); only
// at a click or a choice wait. "" when saved, else the error the player sees.
EMSCRIPTEN_KEEPALIVE const char* zantera_web_save_slot(int slot) {
    zantera::Story& story = zantera::web::PageStory();
    try {
        if (!story.AtPlayerWait()) return Answer("");
        zantera::Snapshot snapshot = story.CaptureSnapshot();
        snapshot.storyId = g_storyId;
        snapshot.savedAt = static_cast<std::int64_t>(std::time(nullptr));
        zantera::WriteSlot(g_folder, slot, snapshot);
        return Answer("");
    } catch (const std::exception& e) {
        return Answer(Utf8(e.what()));
    }
}

// Loads slot into the running game: {"error": text or null, "warnings":
// [texts]}. A refused file changes nothing.
EMSCRIPTEN_KEEPALIVE const char* zantera_web_load_slot(int slot) {
    try {
        std::string warnings = "[";
        for (const std::string& warning : zantera::LoadSlot(zantera::web::PageStory(), g_folder, slot, g_storyId)) {
            if (warnings.size() > 1) warnings += ',';
            warnings += JsonString(Utf8(warning));
        }
        return Answer("{\"error\":null,\"warnings\":" + warnings + "]}");
    } catch (const std::exception& e) {
        return Answer("{\"error\":" + JsonString(Utf8(e.what())) + ",\"warnings\":[]}");
    }
}

// What the slot screen shows: slots 0 to 10, each {present, readable,
// problem, savedAt, caption, scenarioName, sceneWidth, sceneHeight}; the
// scene's pixels of a slot are then at zantera_web_slot_scene(slot) until
// the next call of this one.
EMSCRIPTEN_KEEPALIVE const char* zantera_web_slots() {
    g_summaries.clear();
    std::string out = "[";
    for (int slot = zantera::kQuickSlot; slot <= zantera::kSlotCount; ++slot) {
        const zantera::SlotSummary& summary = g_summaries.emplace_back(zantera::PeekSlot(g_folder, slot, g_storyId));
        const int width = summary.scene ? summary.scene->width : 0;
        const int height = summary.scene ? summary.scene->height : 0;
        if (out.size() > 1) out += ',';
        out += "{\"present\":" + std::string(summary.present ? "true" : "false") +
               ",\"readable\":" + (summary.readable ? "true" : "false") +
               ",\"problem\":" + JsonString(Utf8(summary.problem)) + ",\"savedAt\":" + std::to_string(summary.savedAt) +
               ",\"caption\":" + JsonString(Utf8(summary.caption)) +
               ",\"scenarioName\":" + JsonString(Utf8(summary.scenarioName)) +
               ",\"sceneWidth\":" + std::to_string(width) + ",\"sceneHeight\":" + std::to_string(height) + "}";
    }
    return Answer(out + "]");
}

// The scene's pixels of slot as the last zantera_web_slots read it (3 bytes
// a pixel, red, green, blue, row by row), or null when it has none.
EMSCRIPTEN_KEEPALIVE const unsigned char* zantera_web_slot_scene(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= g_summaries.size()) return nullptr;
    const std::optional<zantera::ScenePixels>& scene = g_summaries[static_cast<std::size_t>(slot)].scene;
    return scene ? scene->rgb.data() : nullptr;
}

// The sampled music a load of slot plays, for the page to decode first
// (MusicToDecode), so that music the browser cannot decode is the desktop's
// warning; "" when it plays none, or MIDI, or the slot does not load.
EMSCRIPTEN_KEEPALIVE const char* zantera_web_slot_music(int slot) {
    try {
        const zantera::Snapshot snapshot = zantera::ReadSlot(g_folder, slot, g_storyId);
        if (!snapshot.shown.musicPlaying) return Answer("");
        return Answer(zantera::web::MusicToDecode(snapshot.shown.music));
    } catch (const std::exception&) {
        return Answer("");
    }
}

// A slot file handed to the page (a saves file loaded back): "" when it is
// a snapshot of this story, else why not, naming it.
EMSCRIPTEN_KEEPALIVE const char* zantera_web_check_slot(const char* name, const char* bytes, int size) {
    try {
        if (static_cast<std::uint64_t>(size) > zantera::kMaxSnapshotBytes) {
            throw zantera::ScenarioError("it is larger than a snapshot may be");
        }
        zantera::DecodeSnapshot(std::string_view(bytes, static_cast<std::size_t>(size)), g_storyId);
        return Answer("");
    } catch (const std::exception& e) {
        return Answer("'" + std::string(name) + "': " + Utf8(e.what()));
    }
}

// Whether the message the story waits at was read in an earlier play.
EMSCRIPTEN_KEEPALIVE int zantera_web_read_now() {
    const zantera::Story& story = zantera::web::PageStory();
    if (!g_read || !story.State().Scenario || story.State().ClickReceived != 0) return 0;
    return g_read->Contains(story.ScenarioDigest(), story.State().WaitLine) ? 1 : 0;
}

// Whether a snapshot may be taken now (a click or a choice wait).
EMSCRIPTEN_KEEPALIVE int zantera_web_at_player_wait() { return zantera::web::PageStory().AtPlayerWait() ? 1 : 0; }

// Whether the game's menu is shown, as a loaded snapshot left it.
EMSCRIPTEN_KEEPALIVE int zantera_web_menu_shown() { return zantera::web::PageStory().Shown().menuShown ? 1 : 0; }

// The earlier messages, oldest first: [{text, portrait}].
EMSCRIPTEN_KEEPALIVE const char* zantera_web_history() {
    std::string out = "[";
    for (const zantera::HistoryEntry& entry : zantera::web::PageStory().Shown().history) {
        if (out.size() > 1) out += ',';
        out += "{\"text\":" + JsonString(Utf8(entry.text)) + ",\"portrait\":" + std::to_string(entry.portrait) + "}";
    }
    return Answer(out + "]");
}

}  // extern "C"
