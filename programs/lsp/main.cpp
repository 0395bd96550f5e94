// zantera-lsp: a language server for Zantera stories, on standard input and
// output. It runs zantera-lint's rules over the story each open scenario
// file belongs to and answers an editor's requests for labels, files,
// completion, hover, symbols and fixes.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "programs/lint/layout_application.h"
#include "programs/lsp/protocol.h"
#include "programs/lsp/server.h"

namespace {

constexpr std::string_view kUsage =
    "usage: zantera-lsp [--stdio]\n"
    "A language server (Language Server Protocol 3.17) for Zantera stories, on\n"
    "standard input and output: start it from an editor, not by hand. It checks\n"
    "the story each open scenario file belongs to with zantera-lint's rules.\n"
    "  --stdio     talk on standard input and output (the only way; accepted\n"
    "              for editors that pass it)\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage.data(), stdout);
            return 0;
        }
        if (arg != "--stdio") {
            std::fputs(kUsage.data(), stderr);
            return 2;
        }
    }
#if ZANTERA_LINT_LAYOUT
    const auto application = zantera::lint::StartLayout(argc, argv, "zantera-lsp");
#endif
    zantera::lsp::Server server(stdout);
    while (const auto message = zantera::lsp::ReadMessage(stdin)) {
        if (!server.Handle(*message)) break;
    }
    return server.ExitCode();
}
