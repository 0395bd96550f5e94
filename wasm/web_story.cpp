// The story as the page plays it: the calls web/player.js makes on the
// engine. The page's pump calls zantera_web_step on a timer, as the window's
// TForm1::Timer2Timer calls Story::Step; a page of the staff roll, the item
// dialog and the end box are the page's to show, and it answers them with
// the calls below. Errors come back as the text the error box shows.
#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "base/cp932.h"
#include "base/json_string.h"
#include "base/shown_bytes.h"
#include "engine/story.h"
#include "progress/progress_file.h"
#include "progress/progress_place.h"
#include "wasm/web_host.h"
#include "wasm/web_story.h"

namespace {

using zantera::StepKind;
using zantera::StepResult;
using zantera::Story;
using zantera::StoryWait;

std::optional<zantera::web::WebHost> g_host;
std::optional<Story> g_story;
std::string g_error;

// A step's outcome for the page: kind * 8 + wait, or -1 after an error
// (its text from zantera_web_error).
int Code(const StepResult& result) {
    if (result.kind == StepKind::Stopped && result.error) g_error = zantera::Cp932ToUtf8(*result.error);
    return static_cast<int>(result.kind) * 8 + static_cast<int>(result.wait);
}

// Runs call, keeping an error's text for the page: 0, or -1 after an error.
template <typename Call>
int Guarded(Call call) {
    try {
        call();
        return 0;
    } catch (const std::exception& e) {
        g_error = zantera::Cp932ToUtf8(e.what());
        return -1;
    }
}

// After a line ran: the command list it began to offer, as the runner
// reports it.
int Reported(const StepResult& result) {
    if (result.kind == StepKind::RanLine && g_story->Waits() == StoryWait::Pick) g_host->ReportMenu();
    if (result.kind == StepKind::Waits) {
        if (result.wait == StoryWait::Page) g_host->ReportPage();
        if (result.wait == StoryWait::ItemDialog) g_host->ReportItemDialog();
        if (result.wait == StoryWait::FinishBox) g_host->ReportFinishBox();
    }
    return Code(result);
}

}  // namespace

zantera::Story& zantera::web::PageStory() { return *g_story; }

extern "C" {

// The story's files lie in storyDir, its progress in progressDir.
// Returns 0, or -1 when the story's folder cannot be entered.
EMSCRIPTEN_KEEPALIVE int zantera_web_open(const char* storyDir, const char* progressDir) {
    // emscripten starts with a mask that leaves new files unreadable.
    ::umask(022);
    if (::chdir(storyDir) != 0) {
        g_error = std::string("cannot enter the story's folder: ") + std::strerror(errno);
        return -1;
    }
    g_host.emplace();
    g_story.emplace(*g_host, zantera::FixedProgressPlace(progressDir));
    g_host->Attach(*g_story);
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* zantera_web_error() { return g_error.c_str(); }

// Start and Continue from the menu.
EMSCRIPTEN_KEEPALIVE int zantera_web_start() {
    return Guarded([] { g_story->BeginGame(std::string(zantera::kFirstScenario)); });
}
EMSCRIPTEN_KEEPALIVE int zantera_web_continue() {
    return Guarded([] { g_story->ContinueGame(); });
}

// Whether a game is on (the game menu's entries show only then).
EMSCRIPTEN_KEEPALIVE int zantera_web_playing() { return g_story->State().Scenario ? 1 : 0; }

// The game menu's Return to title, once the player said yes: refused (-1,
// with the error) inside a step.
EMSCRIPTEN_KEEPALIVE int zantera_web_return_to_title() {
    return Guarded([] { g_story->ReturnToTitle(); });
}

// One pump step: the story's Step, reported.
EMSCRIPTEN_KEEPALIVE int zantera_web_step() {
    try {
        return Reported(g_story->Step());
    } catch (const std::exception& e) {
        g_error = zantera::Cp932ToUtf8(e.what());
        return -1;
    }
}

// What the story waits for now (StoryWait).
EMSCRIPTEN_KEEPALIVE int zantera_web_waits() { return static_cast<int>(g_story->Waits()); }

// A page of the staff roll has been on screen for its time.
EMSCRIPTEN_KEEPALIVE int zantera_web_page_shown() {
    try {
        return Reported(g_story->PageShown());
    } catch (const std::exception& e) {
        g_error = zantera::Cp932ToUtf8(e.what());
        return -1;
    }
}

// The item dialog closed: row of ItemRows(), or -1 when none was chosen.
EMSCRIPTEN_KEEPALIVE int zantera_web_item_chosen(int row) {
    return Guarded([row] {
        const auto& rows = g_story->ItemRows();
        std::optional<std::string> picked;
        if (row >= 0 && static_cast<std::size_t>(row) < rows.size()) picked = rows[static_cast<std::size_t>(row)];
        g_story->ItemChosen(picked);
    });
}

// The rows the item dialog offers, as a JSON list of texts (cut as the
// window's dialog cuts them); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zantera_web_item_rows() {
    static std::string rows;
    rows = "[";
    for (const std::string& row : g_story->ItemRows()) {
        if (rows.size() > 1) rows += ',';
        rows += zantera::JsonString(zantera::Cp932ToUtf8(zantera::ShownBytes(row, zantera::kOneLineShows)));
    }
    rows += "]";
    return rows.c_str();
}

EMSCRIPTEN_KEEPALIVE int zantera_web_finish_closed() {
    return Guarded([] { g_story->FinishClosed(); });
}

// A press on the message, the scene or the window: 0 the left button, 1 the
// right.
// A left press at a message marks it read, as the window does.
EMSCRIPTEN_KEEPALIVE int zantera_web_press(int button) {
    const bool passes = button == 0 && g_story->State().Scenario && g_story->State().ClickReceived == 0;
    const std::uint64_t digest = passes ? g_story->ScenarioDigest() : 0;
    const std::int32_t line = g_story->State().WaitLine;
    const int result = Guarded(
        [button] { g_story->MouseDown(button == 0 ? zantera::MouseButton::Left : zantera::MouseButton::Right); });
    if (passes) zantera::web::MarkRead(digest, line);
    return result;
}

// A row of the command list.
EMSCRIPTEN_KEEPALIVE int zantera_web_pick(int row) {
    return Guarded([row] { g_story->ListBox1Click(row); });
}

// Whether a step would run inside another (never, from the page's timers).
EMSCRIPTEN_KEEPALIVE int zantera_web_in_step() { return g_story->InStep() ? 1 : 0; }

// The music loop's timer.
EMSCRIPTEN_KEEPALIVE void zantera_web_loop_tick() { g_host->LoopTick(); }

}  // extern "C"
