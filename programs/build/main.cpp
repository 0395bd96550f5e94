// zantera-build: makes a story written in UTF-8 into the folder (or the
// archive) a player plays: scenario files in code page 932 with CR LF line
// ends, the pictures and sounds, and nothing else.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/cp932.h"
#include "programs/build/story_build.h"
#include "programs/build/zip_writer.h"
#include "programs/lint/layout_application.h"
#include "programs/lint/lint.h"
#include "programs/lint/output_formats.h"

namespace {

namespace fs = std::filesystem;

// The help text, written to stdout for -h or --help and to stderr after a usage error.
constexpr std::string_view kUsage =
    "usage: zantera-build [--zip] [--check] SRC OUT\n"
    "Makes the story written in SRC (scenario files in UTF-8, any line ends, with\n"
    "or without a byte-order mark) into OUT, the files the game reads: scenario\n"
    "files in code page 932 (Shift_JIS) with CR LF line ends, the pictures and\n"
    "sounds as they are. Progress files, snapshot slots, hidden files and editors'\n"
    "backups are left out. A character code page 932 cannot hold is an error\n"
    "(FILE:LINE:COLUMN), and nothing is written.\n"
    "  --zip     OUT is one ZIP archive for players (a top folder named as OUT)\n"
    "  --check   lint what was made (as zantera-lint does); its errors fail the build\n"
    "Exits with 0 when the story was made (and, with --check, lints without an\n"
    "error), 1 when it was refused or the check found an error, 2 on a usage error.\n";

int Usage() {
    std::fputs(kUsage.data(), stderr);
    return 2;
}

// Compares the two paths component by component after resolving them; the unresolved tail may not
// exist yet. It is true when outer's components begin inner's: /a/story holds /a/story/out and
// itself, but not /a/story2. Resolution errors are ignored.
bool Inside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    const fs::path b = fs::weakly_canonical(outer, ec);
    const auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch.first == b.end();
}

}  // namespace

int main(int argc, char** argv) {
    bool zip = false;
    bool check = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help wins wherever it appears among the arguments, even after a bad one.
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage.data(), stdout);
            return 0;
        }
        if (arg == "--zip") {
            zip = true;
        } else if (arg == "--check") {
            check = true;
        } else if (!arg.empty() && arg.front() == '-') {
            return Usage();
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.size() != 2) return Usage();
    const std::string source = paths[0];
    const std::string out = paths[1];
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        std::fprintf(stderr, "zantera-build: '%s' is not a folder\n", source.c_str());
        return 2;
    }
    // A pair nested either way would mix the story's own files with the made ones.
    if (Inside(out, source) || Inside(source, out)) {
        std::fprintf(stderr, "zantera-build: OUT and SRC must not lie one inside the other\n");
        return 2;
    }
    // OUT must be absent or an empty folder; an existing file is refused as well.
    if (fs::exists(out, ec) && !(fs::is_directory(out, ec) && fs::is_empty(out, ec))) {
        std::fprintf(stderr, "zantera-build: '%s' is there already: give a new name or an empty folder\n", out.c_str());
        return 2;
    }
#if ZANTERA_LINT_LAYOUT
    const auto application = zantera::lint::StartLayout(argc, argv, "zantera-build");
#endif
    try {
        // Problems print as SRC/FILE, with :LINE:COLUMN added only when the line is above 0. The
        // check on SRC's last character avoids a doubled slash.
        const zantera::build::StoryBuild build = zantera::build::BuildStory(source);
        for (const zantera::build::BuildProblem& p : build.problems) {
            std::string where = source + (source.back() == '/' ? "" : "/") + p.file;
            if (p.line > 0) where += ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
            std::fprintf(stderr, "%s: error: %s\n", where.c_str(), p.message.c_str());
        }
        // Nothing has been written yet, so a refused story leaves OUT untouched.
        if (!build.problems.empty()) {
            std::fprintf(stderr, "zantera-build: %zu error(s); nothing was written\n", build.problems.size());
            return 1;
        }
        // The story as made, on disk: OUT itself, or a folder beside the
        // archive that --check lints and that is removed after.
        const fs::path folder = zip ? fs::path(out + ".files") : fs::path(out);
        for (const auto& [name, bytes] : build.files) {
            // On the disk a name in UTF-8 becomes its code page 932 bytes,
            // the name the story's lines give it; the archive keeps UTF-8
            // names, flagged so, which unpackers agree on.
            std::string cp932;
            // A name that cannot become code page 932 keeps its UTF-8 bytes on disk.
            const fs::path path = folder / (zantera::Utf8ToCp932(name, cp932) ? cp932 : name);
            fs::create_directories(path.parent_path());
            std::ofstream file(path, std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A failed write throws, and the catch below returns 1. Any files already written stay
            // where they are.
            if (!file) throw std::runtime_error("cannot write '" + path.string() + "'");
        }
        int status = 0;
        if (check) {
            const zantera::lint::LintResult result = zantera::lint::LintStory(folder.string());
            const std::string findings = zantera::lint::WriteFindings(result, zantera::lint::OutputFormat::Plain,
                                                                      source + (source.back() == '/' ? "" : "/"));
            std::fwrite(findings.data(), 1, findings.size(), stdout);
            // Lint errors set the status to 1, but the archive is still made and the summary
            // printed.
            if (result.HasErrors()) status = 1;
        }
        if (zip) {
            // The top folder is OUT's stem, so "dist/game.zip" gives "game".
            const std::string top = fs::path(out).stem().string();
            zantera::build::ZipWriter writer(out);
            // The archive takes the build's own UTF-8 names, not the code page 932 names used on
            // disk.
            for (const auto& [name, bytes] : build.files) writer.Add(top + "/" + name, bytes);
            writer.Finish();
            // The folder was needed only for --check, and an error while removing it is ignored.
            fs::remove_all(folder, ec);
        }
        std::fprintf(stderr, "zantera-build: %zu file(s) made in %s; %zu left out\n", build.files.size(), out.c_str(),
                     build.left.size());
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zantera-build: %s\n", e.what());
        return 1;
    }
}
