// zantera-lint: checks a story folder the way the game will read it, and
// reports each problem as FILE:LINE: error|warning: message, or in one of
// the machine formats.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "base/cp932.h"
#include "programs/lint/archive_source.h"
#include "programs/lint/lint.h"
#include "programs/lint/output_formats.h"
#include "programs/lint/story_graph.h"

#include "programs/lint/layout_application.h"

namespace {

// Printed to stdout for -h or --help, and to stderr before each usage error's exit status 2.
constexpr std::string_view kUsage =
    "usage: zantera-lint [--format=plain|gcc|json|sarif] [--strict] [--graph OUT.svg|OUT.dot] [--utf8]\n"
    "                    [GAME_DIR | STORY.zip[:FOLDER]]\n"
    "Checks \"Sinario00.txt\" in GAME_DIR (default: the current folder) and every\n"
    "scenario file that @NXT and @SAV lines reach from it. Prints each problem as\n"
    "FILE:LINE: error: ... or FILE:LINE: warning: ...; exits with 1 when there is an\n"
    "error, 0 otherwise, and 2 on a usage error. A story in an archive (ZIP, LZH,\n"
    "7-Zip, TAR, CAB) is checked inside it, unpacked to no disk; its files are named\n"
    "STORY.zip:FOLDER/FILE (FOLDER picks one of several stories in the archive).\n"
    "  --format=gcc    FILE:LINE:COLUMN: severity: message [rule]\n"
    "  --format=json   one JSON document with every finding\n"
    "  --format=sarif  SARIF 2.1.0, for code-scanning services\n"
    "  --strict        any warning fails (exit 1); the warnings that leave the game\n"
    "                  black or show commands as text are printed as errors\n"
    "  --graph OUT     also draws a map of the story: OUT.svg (with Graphviz's\n"
    "                  dot) or OUT.dot\n"
    "  --utf8          GAME_DIR holds sources for zantera-build: scenario files in\n"
    "                  UTF-8 are read as zantera-build converts them\n"
    "Silence a finding with a line \"@REM zantera-lint: ignore RULE\" above it, or\n"
    "for a whole file with \"@REM zantera-lint: ignore-file RULE\".\n";

}  // namespace

int main(int argc, char** argv) {
    std::string gameDir = ".";
    bool haveDir = false;
    zantera::lint::LintOptions options;
    zantera::lint::OutputFormat format = zantera::lint::OutputFormat::Plain;
    std::string graphFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage.data(), stdout);
            return 0;
        }
        if (arg == "--strict") {
            options.strict = true;
            continue;
        }
        if (arg == "--utf8") {
            options.utf8Sources = true;
            continue;
        }
        // The path is taken either from the next argument or from the text after "--graph=".
        if (arg == "--graph" || arg.substr(0, 8) == "--graph=") {
            // A bare --graph as the last argument has no path, which is a usage error.
            if (arg == "--graph" && i + 1 >= argc) {
                std::fputs(kUsage.data(), stderr);
                return 2;
            }
            graphFile = arg == "--graph" ? std::string(argv[++i]) : std::string(arg.substr(8));
            continue;
        }
        if (arg == "--format" || arg.substr(0, 9) == "--format=") {
            // With "--format=" the value is whatever follows the sign. A bare "--format" takes the
            // next argument, and keeps an empty value when it is the last one.
            std::string_view value = arg.size() > 9 ? arg.substr(9) : std::string_view();
            if (arg == "--format" && i + 1 < argc) value = argv[++i];
            const auto named = zantera::lint::FormatNamed(value);
            if (!named) {
                std::fprintf(stderr, "zantera-lint: --format takes plain, gcc, json or sarif, not '%.*s'\n",
                             static_cast<int>(value.size()), value.data());
                std::fputs(kUsage.data(), stderr);
                return 2;
            }
            format = *named;
            continue;
        }
        // Any other argument that starts with a dash, or a second folder, is a usage error. A lone
        // "-" is still taken as the folder.
        if ((arg.size() > 1 && arg.front() == '-') || haveDir) {
            std::fputs(kUsage.data(), stderr);
            return 2;
        }
        gameDir = std::string(arg);
        haveDir = true;
    }
    // Names are printed under the folder as it was given, so an editor
    // started in the same place can open them; an archive's, under the
    // archive and the story's folder in it.
    std::string prefix;
    // For "games/a", names print as "games/a/FILE". For the default ".", no prefix is added.
    if (haveDir && gameDir != ".") prefix = gameDir.back() == '/' ? gameDir : gameDir + "/";
    std::shared_ptr<const zantera::lint::StorySource> source;
    try {
        // An argument that names an archive supplies its own source, and its own prefix for the
        // printed names.
        if (std::optional<zantera::lint::ArchivedSource> archived = zantera::lint::ArchiveArgument(gameDir)) {
            source = std::move(archived->source);
            prefix = std::move(archived->shownAs);
        }
    } catch (const std::exception& e) {
        // The archive error's text is converted from code page 932 to UTF-8 before it is printed.
        std::fprintf(stderr, "zantera-lint: %s\n", zantera::Cp932ToUtf8(e.what()).c_str());
        return 2;
    }
    std::error_code ec;
    // The error_code form reports a failure as false instead of throwing.
    if (!source && !std::filesystem::is_directory(gameDir, ec)) {
        std::fprintf(stderr, "zantera-lint: '%s' is not a folder\n", gameDir.c_str());
        return 2;
    }
    if (!source) source = zantera::lint::FolderSource(gameDir);

#if ZANTERA_LINT_LAYOUT
    // The window's layout application is started before LintStory, because ClipCheck measures text
    // with the window's own layout.
    const auto application = zantera::lint::StartLayout(argc, argv, "zantera-lint");
#endif
    zantera::lint::LintResult result;
    try {
        result = zantera::lint::LintStory(source, options);
    } catch (const std::bad_alloc&) {
        std::fputs("zantera-lint: there is not enough memory to check this story\n", stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zantera-lint: %s\n", e.what());
        return 2;
    }
    // The errors are counted after --strict has raised its warnings. Every other finding counts as
    // a warning in the summary.
    std::size_t errors = 0;
    for (const zantera::lint::Diagnostic& d : result.diagnostics) {
        if (d.severity == zantera::lint::Severity::Error) ++errors;
    }
    const std::string out = zantera::lint::WriteFindings(result, format, prefix);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!graphFile.empty()) {
        // A non-empty return is a message about the graph, and it gives exit status 2 even after
        // the findings were printed.
        const std::string problem = zantera::lint::WriteStoryGraph(source, result, graphFile);
        if (!problem.empty()) {
            std::fprintf(stderr, "zantera-lint: %s\n", problem.c_str());
            return 2;
        }
    }
    if (!result.diagnostics.empty()) {
        // stdout is flushed so that the findings come out before the summary on stderr.
        std::fflush(stdout);
        std::fprintf(stderr, "zantera-lint: %zu error(s), %zu warning(s) in %zu scenario file(s)\n", errors,
                     result.diagnostics.size() - errors, result.filesRead);
    }
    // Under --strict a warning with no strict reason stays a warning, yet it still makes the exit
    // status 1.
    if (errors > 0 || (options.strict && result.HasWarnings())) return 1;
    return 0;
}
