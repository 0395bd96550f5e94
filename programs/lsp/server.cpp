/*
 * Serves the language protocol for Zantera stories. Handle checks each framed message and passes
 * valid ones to Dispatch, which routes by method name and refuses requests until initialize has
 * run. Open documents are kept by URI in documents_, each with its path and whole UTF-8 text. Each
 * open, change, save or close re-lints that document's folder through Publish, which hands the
 * unsaved texts to the linter and uses shown_ to clear stale diagnostics. Navigation, completion,
 * hover and symbols read the document text afresh for each request.
 */
#include "programs/lsp/server.h"

#include <algorithm>
#include <filesystem>

#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "engine/opcodes.h"
#include "engine/scenario_lines.h"
#include "programs/lint/lint.h"
#include "programs/lint/lint_rules.h"
#include "programs/lint/source_text.h"
#include "programs/lint/story_model.h"
#include "programs/lsp/editor_text.h"

namespace zantera::lsp {

namespace fs = std::filesystem;

namespace {

// Error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
// Used only for a body dropped because of its size.
constexpr int kRequestFailed = -32803;

// Returns the part before the last '/', or "." for a bare name; for example, "/s/a.txt" gives
// "/s". Documents belong to one story when this value matches exactly.
std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Both values are 0-based, as the protocol counts them.
json Position(std::size_t line, std::size_t character) { return {{"line", line}, {"character", character}}; }

json Range(std::size_t line, std::size_t from, std::size_t to) {
    return {{"start", Position(line, from)}, {"end", Position(line, to)}};
}

// What a line names that a definition or reference leads to.
struct Target {
    // Tag and Sub select between the two label tables of IndexLabels. File names a file that is
    // resolved in the document's folder.
    enum class Kind { Tag, Sub, File } kind;
    std::string name;        // code page 932
    std::size_t column = 0;  // byte of the line where the name begins, from 0
};

// Whether line `index` is an entry of a command-list block: the nearest
// block opener above it is a @CMD whose end line has not come yet.
bool InCommandList(const ScenarioLines& lines, std::size_t index) {
    // k walks back from index - 1 toward the top, at most kChoiceCapacity + 1 lines, so a distant
    // @CMD does not count. For example, with @CMD at index 10, an entry at index 12 is found at k
    // = 10.
    for (std::size_t k = index; k-- > 0 && index - k <= kChoiceCapacity + 1;) {
        const std::string_view line = lines.LineAt(k);
        // An @END above closes whatever block was open, so the line lies outside any list.
        if (Trim(line) == "@END") return false;
        const OpcodeInfo* op = FindOpcode(line);
        if (op && op->block == BlockKind::CommandEntries) return true;
        // Any other block opener means the line belongs to that block, not to a list.
        if (op && op->block != BlockKind::None) return false;
    }
    return false;
}

std::optional<Target> TargetOn(const ScenarioLines& lines, std::size_t index) {
    const std::string_view line = lines.LineAt(index);
    // Gives the byte offset of a view within the line, which is valid only for views that point
    // into `line`.
    const auto at = [&](std::string_view part) { return static_cast<std::size_t>(part.data() - line.data()); };
    if (InCommandList(lines, index)) {
        const CommaSplit entry = SplitAtComma(line);
        if (!entry.hasComma) return std::nullopt;
        // An entry is "row text,label", and the part after the comma is the @SUB it calls. With no
        // comma there is nothing to follow.
        return Target{Target::Kind::Sub, std::string(entry.after), at(entry.after)};
    }
    const OpcodeInfo* op = FindOpcode(line);
    if (!op) return std::nullopt;
    switch (op->argument) {
    // Label and file arguments start at byte 5, after the four-byte command and its space.
    case ArgumentKind::TagName: return Target{Target::Kind::Tag, std::string(NameColumn(line)), 5};
    case ArgumentKind::SubName: return Target{Target::Kind::Sub, std::string(NameColumn(line)), 5};
    case ArgumentKind::LabelName:
        // A @TAG or @SUB line defines a label, and which table it belongs to follows from the
        // command.
        return Target{op->op == Op::Tag ? Target::Kind::Tag : Target::Kind::Sub, std::string(NameColumn(line)), 5};
    case ArgumentKind::FlagTag:
    case ArgumentKind::FlagSub: {
        const std::string_view name = FlagLabelColumn(line);
        return Target{op->argument == ArgumentKind::FlagTag ? Target::Kind::Tag : Target::Kind::Sub, std::string(name),
                      at(name)};
    }
    case ArgumentKind::ItemAndSub: {
        const CommaSplit split = SplitAtComma(NameColumn(line));
        if (!split.hasComma) return std::nullopt;
        return Target{Target::Kind::Sub, std::string(split.after), at(split.after)};
    }
    case ArgumentKind::MusicFile:
    case ArgumentKind::EffectFile:
    case ArgumentKind::PictureFile:
    case ArgumentKind::SheetFile:
    case ArgumentKind::NextFile:
    case ArgumentKind::SaveFile: return Target{Target::Kind::File, std::string(FileNameColumn(line)), 5};
    default: return std::nullopt;
    }
}

// The open document's lines, as the engine reads them.
struct Lines {
    // The document converted to code page 932; `lines` reads these bytes.
    lint::SourceText engine;
    ScenarioLines lines;
    // The document's own UTF-8 lines, held as views into the text passed to Read, so that text
    // must outlive them.
    std::vector<std::string_view> editor;
};

// Builds both views of one text, so line i of `lines` and line i of `editor` are the same line
// when columns are converted.
Lines Read(const std::string& text) {
    Lines l;
    l.engine = lint::FromUtf8Source(text);
    l.lines = ScenarioLines::FromBytes(l.engine.cp932);
    l.editor = SplitLines(text);
    return l;
}

// Where go to definition and find references begin: the open document's
// lines, and what the line the request points at names (nothing when the
// line is outside the document).
struct Pointed {
    Lines l;
    std::optional<Target> target;
};

std::optional<Pointed> PointedAt(const std::string& text, const json& params) {
    Pointed pointed{Read(text), std::nullopt};
    // A missing or ill-typed position throws a json exception, which Handle answers as invalid
    // parameters.
    const std::size_t index = params.at("position").at("line");
    // A line past the engine's count yields nothing. A line that names nothing yields a Pointed
    // with an empty target.
    if (index >= pointed.l.lines.Count()) return std::nullopt;
    pointed.target = TargetOn(pointed.l.lines, index);
    return std::optional<Pointed>(std::move(pointed));
}

// The editor's range of bytes [from, to) of line `index`.
json EditorRange(const Lines& l, std::size_t index, std::size_t from, std::size_t to) {
    const std::string_view engineLine = index < l.lines.Count() ? l.lines.LineAt(index) : std::string_view();
    const std::string_view editorLine = index < l.editor.size() ? l.editor[index] : std::string_view();
    const auto column = [&](std::size_t byte) {
        // CharacterColumn is 1-based, so byte + 1 goes in and 1 comes off to get the code points
        // before the byte, which Utf16Column turns into editor units. A line missing from either
        // view is taken as empty.
        return Utf16Column(editorLine, lint::CharacterColumn(engineLine, byte + 1) - 1);
    };
    return Range(index, column(from), column(to));
}

std::optional<std::size_t> LabelLine(const ScenarioLines& lines, Target::Kind kind, std::string_view name) {
    // Indexes the whole document on each call and returns the 0-based line the index holds for the
    // name.
    const lint::LabelIndex index = lint::IndexLabels(lines);
    const auto& table = kind == Target::Kind::Tag ? index.tags : index.subs;
    const auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

// Describes a command's argument in words, for completion details and hovers.
std::string ArgumentText(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::None: return "nothing";
    case ArgumentKind::Title: return "the command list's title";
    case ArgumentKind::TagName: return "a @TAG label to jump to";
    case ArgumentKind::SubName: return "a @SUB label to call";
    case ArgumentKind::LabelName: return "the name of the label this line defines";
    case ArgumentKind::FlagNumber: return "a flag number, bytes 6 and 7 (00 to 99)";
    case ArgumentKind::FlagTag: return "a flag number (bytes 6 and 7), then a @TAG label to jump to when it is set";
    case ArgumentKind::FlagSub: return "a flag number (bytes 6 and 7), then a @SUB label to call when it is set";
    case ArgumentKind::Portrait: return "a portrait number, 0 to 23";
    case ArgumentKind::Cell: return "a cell of the picture sheet, 0 to 8";
    case ArgumentKind::MusicFile: return "a music file";
    case ArgumentKind::EffectFile: return "a sound effect file";
    case ArgumentKind::PictureFile: return "a picture file";
    case ArgumentKind::SheetFile: return "a bitmap of 3 x 3 cells";
    case ArgumentKind::NextFile: return "the scenario file to go on with (from its second line)";
    case ArgumentKind::SaveFile: return "the scenario file Continue begins (the progress file keeps nothing else)";
    case ArgumentKind::ItemName: return "an item's name";
    case ArgumentKind::ItemAndSub: return "an item's name, a comma, a @SUB label to call when it is picked";
    }
    return {};
}

std::string BlockText(BlockKind kind) {
    switch (kind) {
    case BlockKind::MessageText: return "the message's lines follow, up to a line that is exactly \"@END\"";
    case BlockKind::CommandEntries:
        return "entries \"row text,@SUB label\" follow, up to a line that trims to \"@END\"";
    case BlockKind::ItemDefinitions: return "item lines follow, up to a line that trims to \"@END\"";
    case BlockKind::StaffRoll: return "pages follow, each up to \"@END\"; the roll ends at \"@STE\" or \"@LST\"";
    case BlockKind::None: break;
    }
    return {};
}

}  // namespace

// Returns false only for exit, which ends the read loop. Every other message, good or bad, keeps
// the server running.
bool Server::Handle(const Incoming& message) {
    if (message.tooLarge) {
        // kMaxMessageBytes >> 20 is 400, so the error names the limit in MiB.
        Fail(nullptr, kRequestFailed, "the message is larger than " + std::to_string(kMaxMessageBytes >> 20) + " MiB");
        return true;
    }
    // Parsing without exceptions marks bad JSON as discarded instead of throwing.
    json parsed = json::parse(message.body, nullptr, false);
    if (message.badHeader || parsed.is_discarded()) {
        Fail(nullptr, kParseError, "the message is not JSON");
        return true;
    }
    if (!parsed.is_object() || !parsed.contains("method") || !parsed["method"].is_string()) {
        // An object with an id but no method is a response from the client. The server sends no
        // requests of its own, so such an object is dropped without an answer.
        if (parsed.is_object() && !parsed.contains("method") && parsed.contains("id")) return true;  // a response
        // The id is echoed when there is one, so the client can match the error to its request.
        Fail(parsed.is_object() && parsed.contains("id") ? parsed["id"] : json(nullptr), kInvalidRequest,
             "a request needs a method");
        return true;
    }
    if (parsed["method"] == "exit") return false;
    // Notifications carry no id, so errors while handling them get no reply.
    const json id = parsed.contains("id") ? parsed["id"] : json();
    try {
        Dispatch(parsed);
    } catch (const json::exception& e) {
        if (!id.is_null()) Fail(id, kInvalidParams, std::string("the parameters do not fit the method: ") + e.what());
    } catch (const std::exception& e) {
        if (!id.is_null()) Fail(id, kInternalError, e.what());
    }
    return true;
}

void Server::Dispatch(const json& message) {
    const std::string method = message["method"];
    const bool request = message.contains("id");
    const json id = request ? message["id"] : json();
    const json params = message.contains("params") ? message["params"] : json::object();
    // initialize is answered at any time, before the check below, and setting initialized_ is what
    // lets every other method through.
    if (method == "initialize") return Reply(id, Initialize(params));
    if (!initialized_) {
        // Before initialize, a request gets the protocol's not-initialized error and a
        // notification is dropped.
        if (request) Fail(id, kServerNotInitialized, "the client has not sent initialize yet");
        return;
    }
    if (method == "initialized") return;
    if (method == "shutdown") {
        // Requests after shutdown are still served; only exit stops the loop.
        shutdown_ = true;
        return Reply(id, nullptr);
    }
    if (method == "textDocument/didOpen") return Opened(params);
    if (method == "textDocument/didChange") return Changed(params);
    if (method == "textDocument/didSave") {
        if (const Document* d = Find(params)) {
            // Forgetting the folder's cached encoding guess makes Publish look at the first
            // scenario file on disk again, since the save may have changed it.
            utf8Sources_.erase(Folder(d->path));
            Publish(Folder(d->path));
        }
        return;
    }
    if (method == "textDocument/didClose") return Closed(params);
    if (method == "textDocument/definition") return Reply(id, Definition(params));
    if (method == "textDocument/references") return Reply(id, References(params));
    if (method == "textDocument/completion") return Reply(id, Completion(params));
    if (method == "textDocument/hover") return Reply(id, Hover(params));
    if (method == "textDocument/documentSymbol") return Reply(id, DocumentSymbols(params));
    if (method == "workspace/symbol") return Reply(id, WorkspaceSymbols(params));
    if (method == "textDocument/codeAction") return Reply(id, CodeActions(params));
    // Unknown notifications fall through with no answer.
    if (request) Fail(id, kMethodNotFound, "zantera-lsp does not answer " + method);
}

void Server::Reply(const json& id, json result) {
    // Invalid UTF-8 in any string is replaced with U+FFFD instead of making dump throw.
    WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}.dump(
                           -1, ' ', false, json::error_handler_t::replace));
}

void Server::Fail(const json& id, int code, const std::string& message) {
    WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}.dump(
                           -1, ' ', false, json::error_handler_t::replace));
}

void Server::Notify(const std::string& method, json params) {
    WriteMessage(out_, json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump(
                           -1, ' ', false, json::error_handler_t::replace));
}

json Server::Initialize(const json&) {
    // The server is marked ready before the reply is built, and a repeated initialize is answered
    // the same way.
    initialized_ = true;
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"completionProvider", {{"triggerCharacters", json::array({"@", " ", ","})}}},
              {"hoverProvider", true},
              {"documentSymbolProvider", true},
              {"workspaceSymbolProvider", true},
              {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}}}},
            {"serverInfo", {{"name", "zantera-lsp"}}}};
}

const Server::Document* Server::Find(const json& params) const {
    // A document is looked up by the URI string exactly as the client sent it; the result is
    // nullptr when that URI is not open.
    const auto it = documents_.find(params.at("textDocument").at("uri").get<std::string>());
    return it == documents_.end() ? nullptr : &it->second;
}

void Server::Opened(const json& params) {
    const json& doc = params.at("textDocument");
    const std::string uri = doc.at("uri");
    const std::string path = PathFromUri(uri);
    if (path.empty()) return;  // not a file: nothing to lint it with
    // Reopening a URI replaces its stored path and text.
    documents_[uri] = {path, doc.at("text").get<std::string>()};
    Publish(Folder(path));
}

void Server::Changed(const json& params) {
    const std::string uri = params.at("textDocument").at("uri");
    const auto it = documents_.find(uri);
    if (it == documents_.end()) return;
    for (const json& change : params.at("contentChanges")) {
        // Whole-text changes only, as the server asked for.
        if (!change.contains("range")) it->second.text = change.at("text").get<std::string>();
    }
    // The story is linted again even when no change carried a full text.
    Publish(Folder(it->second.path));
}

void Server::Closed(const json& params) {
    const std::string uri = params.at("textDocument").at("uri");
    const auto it = documents_.find(uri);
    if (it == documents_.end()) return;
    const std::string folder = Folder(it->second.path);
    // The entry is erased before publishing, so the folder is linted from disk without this text.
    // Its old diagnostics are cleared through shown_ unless the linter reports on the file on disk
    // again.
    documents_.erase(it);
    Publish(folder);
}

// Lints the folder `storyDir` as one story, with every open document in it standing in for its
// file on disk. One publishDiagnostics goes out for each URI with findings, each open document of
// the folder, and each URI that had findings last time.
void Server::Publish(const std::string& storyDir) {
    std::map<std::string, std::string> unsaved;
    std::map<std::string, json> byUri;
    std::map<std::string, const Document*> open;  // by name in the folder
    for (const auto& [uri, doc] : documents_) {
        if (Folder(doc.path) != storyDir) continue;
        byUri[uri] = json::array();
        // A text beyond a scenario file's limit gets a single error at its start and is left out
        // of the unsaved texts.
        if (doc.text.size() > ScenarioLines::kMaxFileBytes) {
            byUri[uri].push_back({{"range", Range(0, 0, 0)},
                                  {"severity", 1},
                                  {"source", "zantera-lsp"},
                                  {"message", "the text is larger than a scenario file may hold (" +
                                                  std::to_string(ScenarioLines::kMaxFileBytes >> 20) +
                                                  " MiB): the game cannot load it, and it is not checked"}});
            continue;
        }
        lint::SourceText engine = lint::FromUtf8Source(doc.text);
        // Characters that code page 932 cannot hold are reported where the editor shows them, in
        // UTF-16 units.
        for (const lint::Unholdable& u : engine.unholdable) {
            byUri[uri].push_back({{"range", Range(u.line, u.utf16Column, u.utf16Column + u.utf16Length)},
                                  {"severity", 1},
                                  {"source", "zantera-lsp"},
                                  {"code", "cp932-unrepresentable"},
                                  {"message", "the character '" + u.character +
                                                  "' has no code page 932 (Shift_JIS) form: the game cannot show it"}});
        }
        // Texts are keyed by base name, which is how d.file is matched against open documents
        // below.
        unsaved[BaseName(doc.path)] = std::move(engine.cp932);
        open[BaseName(doc.path)] = &doc;
    }
    lint::LintOptions options;
    options.unsaved = &unsaved;
    auto utf8 = utf8Sources_.find(storyDir);
    // Whether the story is written in UTF-8 is guessed once per folder from the first scenario
    // file on disk, and cached until a save in that folder.
    if (utf8 == utf8Sources_.end()) {
        bool sources = false;
        try {
            PlainFile first(storyDir + "/" + std::string(kFirstScenario), kScenarioFileRole);
            sources = lint::LooksLikeUtf8Source(first.ReadAll());
        } catch (const ScenarioError&) {
            // No first file on the disk yet: the story is read as the game reads it.
        }
        utf8 = utf8Sources_.emplace(storyDir, sources).first;
    }
    options.utf8Sources = utf8->second;
    const lint::LintResult result = lint::LintStory(storyDir, options);
    // Each open document's lines, split once however many findings it has.
    std::map<const Document*, std::vector<std::string_view>> split;
    static const std::vector<std::string_view> kNoLines;
    for (const lint::Diagnostic& d : result.diagnostics) {
        // Names starting with '/' are taken as absolute; all others are relative to the folder.
        const std::string path = !d.file.empty() && d.file.front() == '/' ? d.file : storyDir + "/" + d.file;
        const std::string uri = UriFromPath(path);
        // Only files open in the editor have editor lines. For other files, columns are counted on
        // an empty line, at one unit per code point.
        const auto doc = open.find(d.file);
        // Diagnostic lines are 1-based; 0 maps to the first line.
        const std::size_t line = d.line > 0 ? d.line - 1 : 0;
        std::string_view editorLine;
        const std::vector<std::string_view>* editorLinesOf = &kNoLines;
        if (doc != open.end()) {
            auto it = split.find(doc->second);
            if (it == split.end()) it = split.emplace(doc->second, SplitLines(doc->second->text)).first;
            editorLinesOf = &it->second;
            if (line < editorLinesOf->size()) editorLine = (*editorLinesOf)[line];
        }
        const std::vector<std::string_view>& editorLines = *editorLinesOf;
        // characterColumn is 1-based in code points. For example, 3 on a line that starts with a
        // 4-byte character and then "ab" gives 2 + 1 = 3 UTF-16 units.
        const std::size_t start = d.characterColumn > 0 ? Utf16Column(editorLine, d.characterColumn - 1) : 0;
        // The range runs to the start of the next line, covering the rest of the line from the
        // column.
        json range = {{"start", Position(line, start)}, {"end", Position(line + 1, 0)}};
        json diagnostic = {{"range", range},
                           {"severity", d.severity == lint::Severity::Error ? 1 : 2},
                           {"source", "zantera-lint"},
                           {"code", std::string(lint::Describe(d.rule).name)},
                           {"message", d.message}};
        // The fix travels in the diagnostic's data: a range in editor columns, and the replacement
        // in UTF-8 with LF breaks. CodeActions builds the edit from it when the client sends the
        // diagnostic back.
        if (d.fix && d.line > 0) {
            const std::size_t fixLine = d.fix->line - 1;
            const std::string_view fixText = fixLine < editorLines.size() ? editorLines[fixLine] : std::string_view();
            const std::size_t from = Utf16Column(fixText, d.fix->characterColumn - 1);
            const std::size_t to = Utf16Column(fixText, d.fix->characterColumn - 1 + d.fix->characterLength);
            std::string text = Cp932ToUtf8(d.fix->replacement);
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
            diagnostic["data"] = {{"range", Range(fixLine, from, to)}, {"newText", text}};
        }
        byUri[uri].push_back(std::move(diagnostic));
    }
    // URIs that had findings last time but have none now get an empty list, which clears them in
    // the editor. shown is then rebuilt from the URIs that have findings now.
    std::set<std::string>& shown = shown_[storyDir];
    for (const std::string& uri : shown) {
        if (byUri.count(uri) == 0) byUri[uri] = json::array();  // cleared
    }
    shown.clear();
    for (auto& [uri, diagnostics] : byUri) {
        if (!diagnostics.empty()) shown.insert(uri);
        Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", std::move(diagnostics)}});
    }
}

json Server::Definition(const json& params) {
    const Document* doc = Find(params);
    if (!doc) return nullptr;
    const std::optional<Pointed> pointed = PointedAt(doc->text, params);
    if (!pointed || !pointed->target) return nullptr;
    const Lines& l = pointed->l;
    const std::optional<Target>& target = pointed->target;
    // A file name is resolved in the document's folder the way the game resolves it, and must be a
    // regular file; the location returned is the file's start.
    if (target->kind == Target::Kind::File) {
        const ResolvedName resolved = ResolveName(target->name, Folder(doc->path));
        std::error_code ec;
        if (resolved.match == NameMatch::Missing || !fs::is_regular_file(resolved.path, ec)) return nullptr;
        return {{"uri", UriFromPath(fs::absolute(resolved.path, ec).string())}, {"range", Range(0, 0, 0)}};
    }
    // Labels are looked up only in the requested document, and the range covers the whole defining
    // line.
    const std::optional<std::size_t> line = LabelLine(l.lines, target->kind, target->name);
    if (!line) return nullptr;
    return {{"uri", params["textDocument"]["uri"]}, {"range", EditorRange(l, *line, 0, l.lines.LineAt(*line).size())}};
}

json Server::References(const json& params) {
    const Document* doc = Find(params);
    if (!doc) return nullptr;
    const std::optional<Pointed> pointed = PointedAt(doc->text, params);
    if (!pointed) return nullptr;
    const Lines& l = pointed->l;
    const std::optional<Target>& target = pointed->target;
    // Files have no references, and a line that names nothing gives an empty list.
    if (!target || target->kind == Target::Kind::File) return json::array();
    // includeDeclaration defaults to true when the client leaves it out.
    const bool withDeclaration = params.value("/context/includeDeclaration"_json_pointer, true);
    json out = json::array();
    for (std::size_t i = 0; i < l.lines.Count(); ++i) {
        const OpcodeInfo* op = FindOpcode(l.lines.LineAt(i));
        // A @TAG or @SUB line is the label's declaration, and it is skipped when the client does
        // not want declarations.
        const bool definition = op && (op->op == Op::Tag || op->op == Op::Sub);
        if (definition && !withDeclaration) continue;
        const std::optional<Target> here = TargetOn(l.lines, i);
        // Both the kind and the code page 932 name must match, so a @TAG and a @SUB with one name
        // stay apart.
        if (!here || here->kind != target->kind || here->name != target->name) continue;
        out.push_back({{"uri", params["textDocument"]["uri"]},
                       {"range", EditorRange(l, i, here->column, here->column + here->name.size())}});
    }
    return out;
}

json Server::Completion(const json& params) {
    const Document* doc = Find(params);
    if (!doc) return json::array();
    const Lines l = Read(doc->text);
    const std::size_t index = params.at("position").at("line");
    const std::size_t character = params.at("position").at("character");
    if (index >= l.editor.size()) return json::array();
    const std::string_view editorLine = l.editor[index];
    std::string before;
    {
        // The line up to the cursor, in the engine's bytes.
        const std::size_t points = CodePointsBefore(editorLine, character);
        // The cursor's UTF-16 column becomes code points, then UTF-8 bytes by each lead byte's
        // length, then engine bytes, so the byte offsets below match the command's columns.
        std::size_t bytes = 0;
        for (std::size_t k = 0; k < points && bytes < editorLine.size(); ++k) {
            const auto b = static_cast<unsigned char>(editorLine[bytes]);
            bytes += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        }
        before = lint::FromUtf8Source(editorLine.substr(0, std::min(bytes, editorLine.size()))).cp932;
    }
    json items = json::array();
    // Builds an edit from byte `fromByte` of the typed text up to the cursor, so picking an item
    // replaces what was typed there.
    const auto edit = [&](std::size_t fromByte) {
        return Range(index, Utf16Column(editorLine, lint::CharacterColumn(before, fromByte + 1) - 1), character);
    };
    // Offers every label of the kind in this document with its 1-based line, as item kind 14
    // (Keyword) for @TAG and 3 (Function) for @SUB.
    const auto labels = [&](Target::Kind kind, std::size_t fromByte) {
        const lint::LabelIndex table = lint::IndexLabels(l.lines);
        for (const auto& [name, line] : kind == Target::Kind::Tag ? table.tags : table.subs) {
            const std::string shown = Cp932ToUtf8(name);
            items.push_back({{"label", shown},
                             {"kind", kind == Target::Kind::Tag ? 14 : 3},
                             {"detail", std::string(kind == Target::Kind::Tag ? "@TAG" : "@SUB") + ", line " +
                                            std::to_string(line + 1)},
                             {"textEdit", {{"range", edit(fromByte)}, {"newText", shown}}}});
        }
    };
    // In a command list only the label after the comma is completed; before the comma the list
    // stays empty.
    if (index < l.lines.Count() && InCommandList(l.lines, index)) {
        const std::size_t comma = before.find(',');
        if (comma != std::string::npos) labels(Target::Kind::Sub, comma + 1);
        return items;
    }
    // Within the first four bytes of a line that is empty so far or starts with '@', every command
    // is offered, with a space added when the command takes an argument.
    if (before.size() <= 4 && (before.empty() || before.front() == '@')) {
        for (const OpcodeInfo& op : Opcodes()) {
            const std::string text(op.text);
            items.push_back(
                {{"label", text},
                 {"kind", 14},
                 {"detail", std::string(op.handlerName) + ": " + ArgumentText(op.argument)},
                 {"textEdit",
                  {{"range", edit(0)}, {"newText", op.argument == ArgumentKind::None ? text : text + " "}}}});
        }
        return items;
    }
    const OpcodeInfo* op = FindOpcode(before);
    // Arguments start at byte 5, so before that point there is nothing to complete.
    if (!op || before.size() < 5) return items;
    switch (op->argument) {
    case ArgumentKind::TagName: labels(Target::Kind::Tag, 5); break;
    case ArgumentKind::SubName: labels(Target::Kind::Sub, 5); break;
    case ArgumentKind::FlagNumber:
    case ArgumentKind::FlagTag:
    case ArgumentKind::FlagSub:
        // Up to byte 7 the cursor is in the flag digits, so the numbers 00 to kFlagCount - 1 are
        // offered, replacing from byte 5; six typed bytes, for example, still get the numbers.
        if (before.size() <= 7) {
            static_assert(kFlagCount <= 100, "a flag number is two digits");
            for (int n = 0; n < static_cast<int>(kFlagCount); ++n) {
                // Flags are numbered 00 to 99: two digits, as the command's column holds them.
                const char text[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
                items.push_back({{"label", text}, {"kind", 12}, {"textEdit", {{"range", edit(5)}, {"newText", text}}}});
            }
        } else if (op->argument != ArgumentKind::FlagNumber) {
            // Past the digits, the label to jump to or call starts at byte 8.
            labels(op->argument == ArgumentKind::FlagTag ? Target::Kind::Tag : Target::Kind::Sub, 8);
        }
        break;
    case ArgumentKind::ItemAndSub:
        // An item's name comes first, and only after its comma is there a @SUB to complete.
        if (const std::size_t comma = before.find(','); comma != std::string::npos)
            labels(Target::Kind::Sub, comma + 1);
        break;
    case ArgumentKind::MusicFile:
    case ArgumentKind::EffectFile:
    case ArgumentKind::PictureFile:
    case ArgumentKind::SheetFile:
    case ArgumentKind::NextFile:
    case ArgumentKind::SaveFile: {
        // The story folder's files with their exact names, of the kinds the
        // command takes.
        std::vector<std::string_view> endings;
        if (op->argument == ArgumentKind::PictureFile) endings = {".bmp", ".dib", ".png", ".jpg", ".jpeg", ".gif"};
        if (op->argument == ArgumentKind::SheetFile) endings = {".bmp", ".dib"};
        if (op->argument == ArgumentKind::MusicFile || op->argument == ArgumentKind::EffectFile) {
            endings = {".mid", ".midi", ".rmi", ".wav", ".aif", ".aiff", ".ogg", ".flac", ".mp3"};
        }
        if (op->argument == ArgumentKind::NextFile || op->argument == ArgumentKind::SaveFile) endings = {".txt"};
        std::error_code ec;
        std::size_t listed = 0;
        // At most 5000 folder entries are looked at, so a huge folder does not stall the reply.
        // Any iterator error ends the listing.
        for (fs::directory_iterator it(Folder(doc->path), ec), end; !ec && it != end && listed < 5000;
             it.increment(ec), ++listed) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Endings are compared case-insensitively, and a name that is only the ending, such as
            // ".bmp", does not fit.
            const bool fits = std::any_of(endings.begin(), endings.end(), [&](std::string_view e) {
                return lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
            });
            if (!fits) continue;
            // A name stored in code page 932 is shown decoded; the text
            // written is its UTF-8 form, which the editor saves back as the
            // same bytes.
            std::string back;
            const std::string shown = Utf8ToCp932(name, back) ? name : Cp932ToUtf8(name);
            items.push_back({{"label", shown}, {"kind", 17}, {"textEdit", {{"range", edit(5)}, {"newText", shown}}}});
        }
        break;
    }
    default: break;
    }
    return items;
}

json Server::Hover(const json& params) {
    const Document* doc = Find(params);
    if (!doc) return nullptr;
    const Lines l = Read(doc->text);
    const std::size_t index = params.at("position").at("line");
    if (index >= l.lines.Count()) return nullptr;
    const std::string_view line = l.lines.LineAt(index);
    // Command-list entries are explained before the opcode check, because their row text may look
    // like anything.
    if (InCommandList(l.lines, index)) {
        return {{"contents",
                 {{"kind", "markdown"},
                  {"value", "A command-list entry: the row's text, a comma, and the `@SUB` label a pick calls."}}}};
    }
    const OpcodeInfo* op = FindOpcode(line);
    if (!op) return nullptr;
    std::string text = "**" + std::string(op->text) + "** (" + std::string(op->handlerName) + ")\n\nTakes " +
                       ArgumentText(op->argument) + ".";
    if (op->block != BlockKind::None) text += " " + BlockText(op->block) + ".";
    if (op->after == FlowAfter::Elsewhere) text += " Play never goes on to the next line.";
    if (op->op == Op::Lst) text += " Play goes on with the next line after the end-of-game box.";
    if (op->op == Op::Sav) text += " **Continue begins that file with no flags and no items.**";
#if ZANTERA_LINT_LAYOUT
    if (op->block == BlockKind::MessageText) {
        const BlockExtent block = ScanBlock(l.lines, index, op->block);
        if (block.end) {
            // The layout checker is made on the first hover over a message and kept for later
            // ones.
            if (!layout_) layout_ = std::make_unique<lint::ClipCheck>();
            const MessageFit fit = layout_->Measure(l.lines, index, *block.end);
            text += "\n\nIn the message area: " + std::to_string(fit.lines) +
                    " lines (the first is the empty line before every message), " +
                    std::to_string(fit.wholeLinesShown) + " shown whole";
            if (fit.LinesCut() > 0) {
                const std::size_t cut = index + static_cast<std::size_t>(std::max(fit.firstCutParagraph, 1));
                text += "; cut off from line " + std::to_string(cut + 1) + " of the file, " +
                        std::to_string(fit.LinesCut()) + " line" + (fit.LinesCut() == 1 ? "" : "s") + " lost";
            }
            text += ".";
        }
    }
#endif
    if (op->argument == ArgumentKind::Portrait) {
        // Only 0 to 23 name a built-in portrait; a number that does not parse adds nothing.
        if (const std::optional<std::int32_t> n = ParseInteger(Bytes(line, 6, 12))) {
            text += *n >= 0 && *n <= 23 ? "\n\nPortrait " + std::to_string(*n) + " of the 24 built-in ones."
                                        : "\n\nNo portrait is drawn for " + std::to_string(*n) + ".";
        }
    }
    return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

json Server::DocumentSymbols(const json& params) {
    const Document* doc = Find(params);
    if (!doc) return json::array();
    const Lines l = Read(doc->text);
    json out = json::array();
    for (std::size_t i = 0; i < l.lines.Count(); ++i) {
        const std::string_view line = l.lines.LineAt(i);
        const std::string_view op = Opcode(line);
        // Only label definitions become symbols, each covering its whole line: kind 12 (Function)
        // for @SUB and 20 (Key) for @TAG.
        if (op != "@TAG" && op != "@SUB") continue;
        const json range = EditorRange(l, i, 0, line.size());
        out.push_back({{"name", Cp932ToUtf8(NameColumn(line))},
                       {"detail", std::string(op)},
                       {"kind", op == "@SUB" ? 12 : 20},
                       {"range", range},
                       {"selectionRange", range}});
    }
    return out;
}

json Server::WorkspaceSymbols(const json& params) {
    const std::string query = params.value("query", "");
    std::set<std::string> folders;
    // Every folder holding an open document is treated as a story. Each story is loaded with its
    // open texts in place of the files on disk.
    for (const auto& [uri, doc] : documents_) folders.insert(Folder(doc.path));
    json out = json::array();
    for (const std::string& folder : folders) {
        std::map<std::string, std::string> unsaved;
        for (const auto& [uri, doc] : documents_) {
            if (Folder(doc.path) == folder) unsaved[BaseName(doc.path)] = lint::FromUtf8Source(doc.text).cp932;
        }
        const lint::StoryModel story = lint::LoadStory(folder, &unsaved);
        for (const lint::ScenarioFile& file : story.files) {
            // At most 10000 symbols are returned across all folders.
            for (std::size_t i = 0; i < file.lines.Count() && out.size() < 10000; ++i) {
                const std::string_view line = file.lines.LineAt(i);
                const std::string_view op = Opcode(line);
                if (op != "@TAG" && op != "@SUB") continue;
                const std::string name = Cp932ToUtf8(NameColumn(line));
                // Matching is a plain substring test on the UTF-8 name, so an empty query matches
                // every label.
                if (name.find(query) == std::string::npos) continue;
                // File names starting with '/' are taken as absolute, as in Publish.
                const std::string path = file.name.front() == '/' ? file.name : folder + "/" + file.name;
                out.push_back({{"name", name},
                               {"kind", op == "@SUB" ? 12 : 20},
                               {"containerName", Cp932ToUtf8(file.name)},
                               {"location", {{"uri", UriFromPath(path)}, {"range", Range(i, 0, 0)}}}});
            }
        }
    }
    return out;
}

json Server::CodeActions(const json& params) {
    json out = json::array();
    const std::string uri = params.at("textDocument").at("uri");
    for (const json& d : params.at("context").value("diagnostics", json::array())) {
        // Only diagnostics that carry a fix from Publish give an action; any others the client
        // sends back are passed over.
        if (!d.contains("data") || !d["data"].contains("newText")) continue;
        const std::string newText = d["data"]["newText"];
        std::string title;
        const std::string code = d.value("code", "");
        // The title follows the shape of the replacement: an empty text reads as removal, a line
        // break as a line put above, and a label-kind finding as "Use" plus the text.
        if (newText.empty()) {
            title = "Remove it";
        } else if (newText.find('\n') != std::string::npos) {
            title = "Insert " + newText.substr(0, newText.find('\n')) + " above";
        } else if (code == "label-kind") {
            title = "Use " + newText;
        } else {
            title = "Write '" + newText + "'";
        }
        out.push_back(
            {{"title", title},
             {"kind", "quickfix"},
             {"diagnostics", json::array({d})},
             {"isPreferred", true},
             {"edit", {{"changes", {{uri, json::array({{{"range", d["data"]["range"]}, {"newText", newText}}})}}}}}});
    }
    return out;
}

}  // namespace zantera::lsp
