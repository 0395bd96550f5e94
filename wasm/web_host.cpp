/*
 * Hands each Host call to the page's JavaScript, as an event line for the page's record, as a
 * named call with a JSON argument list, or both. Story text arrives in CP932 and is turned into
 * UTF-8 JSON strings before it crosses. Pictures and music go first through the runner's media,
 * whose checks may throw before the page hears of the file. Scene changes then send the captured
 * pixels. Attach must come before any Report call, since those read the story through story_.
 */
#include "wasm/web_host.h"

#include <emscripten/emscripten.h>

#include "base/cp932.h"
#include "base/json_string.h"
#include "engine/game_texts.h"
#include "programs/run/json_lines.h"
#include "wasm/picture_reader.h"
#include "wasm/web_sound.h"

// The page's side of each call (web/player.js, Module.zanteraHost).
// clang-format off
EM_JS(void, zantera_js_record, (const char* json), { Module.zanteraHost.record(UTF8ToString(json)); });
// The page parses json, so every argument string built below must be a valid JSON list.
EM_JS(void, zantera_js_call, (const char* name, const char* json), {
    Module.zanteraHost.call(UTF8ToString(name), JSON.parse(UTF8ToString(json)));
});
// The page reads width * height * 3 bytes from rgb as a view into the module's memory. It must use
// or copy them during the call, since DrawScene's capture is gone once it returns.
EM_JS(void, zantera_js_scene, (const unsigned char* rgb, int width, int height), {
    Module.zanteraHost.scene(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
// clang-format on

namespace zantera {

// Picture errors in the page say "cannot be decoded by the web page" and point to the desktop game
// as the one that decodes every kind.
const PictureReader kPictureReader{"the web page", "the desktop game"};

}  // namespace zantera

namespace zantera::web {

namespace {

using run::JsonObject;

// A call to the page with its arguments as a JSON list.
void Call(const char* name, const std::string& arguments = "[]") { zantera_js_call(name, arguments.c_str()); }

// CP932 to UTF-8, then quoted as a JSON string.
std::string Text(const std::string& cp932) { return JsonString(Cp932ToUtf8(cp932)); }

std::string Texts(const std::vector<std::string>& rows) {
    std::string out = "[";
    for (const std::string& row : rows) {
        // After the opening bracket, out is longer than 1 only once a row is in, so {"a","b"}
        // gives ["a","b"].
        if (out.size() > 1) out += ',';
        out += Text(row);
    }
    return out + "]";
}

const char* Bool(bool on) { return on ? "true" : "false"; }

}  // namespace

// story_ stays null until Attach.
WebHost::WebHost() : media_(run::MakeRunnerMedia()) {}

void WebHost::Record(const std::string& json) { zantera_js_record(json.c_str()); }

void WebHost::ReportMenu() const {
    const ShownState& shown = story_->Shown();
    Record(JsonObject("menu").Text("title", shown.title).Texts("rows", shown.rows).Str());
}

void WebHost::ReportPage() const { Record(JsonObject("page").Text("text", story_->Shown().rollText).Str()); }

void WebHost::ReportItemDialog() const { Record(JsonObject("dialog").Texts("rows", story_->ItemRows()).Str()); }

void WebHost::ReportFinishBox() const {
    Record(JsonObject("finish")
               .Text("caption", std::string(texts::kFinishCaption))
               .Text("text", std::string(texts::kFinishText))
               .Str());
}

// Restarts the page's music only while looping, after the music has stopped, and when the media
// allows play. Unlike PlayMusic, it records no "music" event.
void WebHost::LoopTick() {
    if (looping_ && !MusicIsPlaying() && media_->PlayMusic()) SoundPlayMusic();
}

void WebHost::GameBegun() { Call("gameBegun"); }

void WebHost::ShowOpeningScreen() {
    // Record comes before the call, so the record shows the change even if the page's handler
    // fails.
    Record(JsonObject("screen").Utf8("to", "opening").Str());
    Call("openingScreen");
}

void WebHost::ShowTitleScreen() {
    Record(JsonObject("screen").Utf8("to", "title").Str());
    Call("titleScreen");
}

void WebHost::ShowGameScreen() {
    Record(JsonObject("screen").Utf8("to", "game").Str());
    Call("gameScreen");
}

void WebHost::ShowStaffRollScreen() {
    Record(JsonObject("screen").Utf8("to", "staffroll").Str());
    Call("staffRollScreen");
}

void WebHost::SetMessageText(const std::string& text) {
    Record(JsonObject("text").Text("text", text).Str());
    Call("messageText", "[" + Text(text) + "]");
}

void WebHost::SetCommandTitle(const std::string& text, bool enabled) {
    Call("commandTitle", "[" + Text(text) + "," + Bool(enabled) + "]");
}

// std::string is needed here, since "[" + Bool(...) would add two pointers.
void WebHost::EnableCommandList(bool enabled) { Call("enableCommandList", std::string("[") + Bool(enabled) + "]"); }

void WebHost::SetCommandRows(const std::vector<std::string>& rows) { Call("commandRows", "[" + Texts(rows) + "]"); }

void WebHost::SetStaffRollText(const std::string& text) { Call("staffRollText", "[" + Text(text) + "]"); }

void WebHost::DrawScene() const {
    const std::optional<ScenePixels> scene = media_->CaptureScene();
    // No scene is sent as a null buffer of size 0 by 0.
    if (!scene) {
        zantera_js_scene(nullptr, 0, 0);
        return;
    }
    zantera_js_scene(scene->rgb.data(), scene->width, scene->height);
}

void WebHost::LoadBackground(const std::string& fileName) {
    // The media's load checks the file and may throw, so nothing is recorded or drawn for a
    // refused picture.
    const run::RunnerMedia::Size scene = media_->LoadBackground(fileName);
    Record(
        JsonObject("picture").Text("file", fileName).Number("width", scene.width).Number("height", scene.height).Str());
    DrawScene();
}

void WebHost::LoadSheet(const std::string& fileName) {
    // A sheet is only loaded here; nothing is drawn until ShowSheetCell.
    media_->LoadSheet(fileName);
    Record(JsonObject("sheet").Text("file", fileName).Str());
}

void WebHost::ShowSheetCell(int cell) {
    media_->ShowSheetCell(cell);
    Record(JsonObject("cell").Number("n", cell).Str());
    DrawScene();
}

void WebHost::ShowPortrait(int n) {
    Record(JsonObject("portrait").Number("n", n).Str());
    Call("portrait", "[" + std::to_string(n) + "]");
}

void WebHost::ClearPortrait() { Call("clearPortrait"); }

void WebHost::RestoreScene(const std::optional<ScenePixels>& scene) {
    media_->RestoreScene(scene);
    DrawScene();
}

// The page hears what the runner's media checked and timed: the checks
// throw the desktop's errors before the page is handed the file.
bool WebHost::MusicIsPlaying() { return media_->MusicIsPlaying() && SoundMusicPlaying(); }

void WebHost::StopMusic() {
    media_->StopMusic();
    SoundStopMusic();
}

void WebHost::OpenMusic(const std::string& fileName) {
    // The media checks the file first, so musicFile_ and the page's sound change only for a file
    // it accepts. musicFile_ names the file in PlayMusic's event.
    media_->OpenMusic(fileName);
    musicFile_ = fileName;
    SoundOpenMusic(fileName);
}

void WebHost::PlayMusic() {
    // When the media refuses to play, the page neither plays nor records.
    if (!media_->PlayMusic()) return;
    SoundPlayMusic();
    Record(JsonObject("music").Text("file", musicFile_).Str());
}

void WebHost::LoopMusic(bool on) { looping_ = on; }

void WebHost::PlaySoundEffect(const std::string& fileName) {
    const bool playable = media_->PlayEffect(fileName);
    // The page hears of every effect, even an unplayable one, but only a playable one is recorded.
    SoundPlayEffect(fileName, playable);
    if (playable) Record(JsonObject("effect").Text("file", fileName).Str());
}

void WebHost::ProgressSaved(const std::string& next) {
    Record(JsonObject("save").Text("next", next).Str());
    // The page commits it to the browser's storage before the next step.
    Call("progressSaved");
}

}  // namespace zantera::web
