// zantera-lsp's state and its answers: the open scenario files as the
// editor holds them, the linter run over the story each belongs to, and the
// requests the Language Server Protocol 3.17 names for diagnostics, labels,
// files, completion, hover, symbols and fixes.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "programs/lint/lint_rules.h"
#include "programs/lsp/protocol.h"

namespace zantera::lsp {

using nlohmann::json;

class Server {
public:
    explicit Server(std::FILE* out) : out_(out) {}

    // Answers one message. False once the client has said "exit".
    bool Handle(const Incoming& message);
    // The status to exit with: 0 after "shutdown", 1 without it.
    int ExitCode() const { return shutdown_ ? 0 : 1; }

private:
    struct Document {
        std::string path;  // bytes
        std::string text;  // UTF-8, as the editor holds it
    };

    void Dispatch(const json& message);
    void Reply(const json& id, json result);
    void Fail(const json& id, int code, const std::string& message);
    void Notify(const std::string& method, json params);

    json Initialize(const json& params);
    void Opened(const json& params);
    void Changed(const json& params);
    void Closed(const json& params);
    json Definition(const json& params);
    json References(const json& params);
    json Completion(const json& params);
    json Hover(const json& params);
    json DocumentSymbols(const json& params);
    json WorkspaceSymbols(const json& params);
    json CodeActions(const json& params);

    // Lints the story in the folder and sends every file's diagnostics.
    void Publish(const std::string& storyDir);
    const Document* Find(const json& params) const;

    std::FILE* out_;
    bool initialized_ = false;
    bool shutdown_ = false;
    std::map<std::string, Document> documents_;           // by URI
    std::map<std::string, std::set<std::string>> shown_;  // story folder -> URIs with diagnostics
    // Story folders whose first scenario file is a UTF-8 source (for
    // zantera-build): read once, and again when a file is saved.
    std::map<std::string, bool> utf8Sources_;
#if ZANTERA_LINT_LAYOUT
    // The window's layout, for a message's preview on hover.
    std::unique_ptr<lint::ClipCheck> layout_;
#endif
};

}  // namespace zantera::lsp
